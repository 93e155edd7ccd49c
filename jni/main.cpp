// The native side's first code on Android. The host activity loads
// libshyglimpse.so: JNI_OnLoad hands the Java VM and the app's class loader to
// the engine's JNI utility and makes JNI the route of the host requests, then
// the engine's Android glue calls androidApplicationInit once before the
// launch, which creates the one application object.

#include "AppDelegate.h"
#include "engine/platform/Application.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/JniHost.h"

#include <android/log.h>

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
    engine::JniHelper::setJavaVM(vm);
    engine::JniHost::install();
    // This thread loads the library for the activity and so sees the app's classes;
    // the engine's own threads will look them up through the activity's class loader.
    JNIEnv* env = engine::JniHelper::getEnv();
    if (jclass host = env ? env->FindClass(SHYGLIMPSE_HOST_CLASS) : nullptr) {
        engine::JniHelper::setClassLoaderFrom(env, host);
        env->DeleteLocalRef(host);
    } else if (env) {
        __android_log_print(ANDROID_LOG_ERROR, "main", "host class %s not found: %s", SHYGLIMPSE_HOST_CLASS,
                            engine::JniHelper::takeException(env).c_str());
    }
    return JNI_VERSION_1_6;
}

void androidApplicationInit(JNIEnv*)
{
    __android_log_print(ANDROID_LOG_DEBUG, "main", "androidApplicationInit");
    // The activity may be created again in the same process; the application
    // object is made once and lives as long as the process.
    if (!engine::Application::getInstance())
        new AppDelegate();
}

} // extern "C"
