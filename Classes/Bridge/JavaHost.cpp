#include "Bridge/JavaHost.h"

#include "Bridge/BridgeSettings.h"
#include "Bridge/DesktopJavaVM.h"
#include "engine/platform/JniHelper.h"

#include <unistd.h>

bool startJavaHost(const std::string& jar, std::string& reason, bool echo)
{
#if SHYGLIMPSE_HAVE_JNI
    if (jar.empty() || access(jar.c_str(), R_OK) != 0) {
        reason = jar.empty() ? "no reference host beside the program" : "the reference host " + jar + " is not there";
        return false;
    }
    DesktopJavaVM::Settings settings;
    settings.classPath = jar;
    // -Xrs leaves SIGINT and SIGTERM to the program.
    settings.options = {"-Xrs"};
    if (echo)
        settings.options.push_back("-Dshyglimpse.host.echo=true");
    if (!DesktopJavaVM::start(settings, reason))
        return false;
    // Looking up a static method initialises the class, which loads the
    // natives: a host that cannot find them fails here, not in mid-play.
    JNIEnv* env = engine::JniHelper::getEnv();
    const char* classPath = BridgeSettings::hostClassPath();
    jclass host = env->FindClass(classPath);
    if (const std::string error = engine::JniHelper::takeException(env); !host || !error.empty()) {
        reason = std::string("the host class ") + classPath + " does not load: " + error;
        return false;
    }
    env->GetStaticMethodID(host, "setWindowSize", "(FF)V");
    const std::string error = engine::JniHelper::takeException(env);
    env->DeleteLocalRef(host);
    if (!error.empty()) {
        reason = std::string("the host class ") + classPath + " is not usable: " + error;
        return false;
    }
    return true;
#else
    static_cast<void>(jar);
    static_cast<void>(echo);
    reason = "built without a JDK: no Java host";
    return false;
#endif
}
