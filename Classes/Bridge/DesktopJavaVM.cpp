/*
 * Starts a Java VM inside the process from a libjvm.so opened at run time. DesktopJavaVM::start
 * finds the library, resolves JNI_CreateJavaVM in it, turns the settings into VM options and, once
 * the VM runs, hands it to JniHelper and installs the JNI host. A step that fails leaves its cause
 * in reason and returns false. What the VM prints goes through vmPrint, a plain function pointer
 * that finds the caller's sink in a static. In builds for Android or without JNI support, start
 * only gives the reason.
 */
#include "Bridge/DesktopJavaVM.h"

#include "engine/base/Log.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/JniHost.h"

#if SHYGLIMPSE_HAVE_JNI && !defined(__ANDROID__)
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// The VM prints through this hook in fragments; whole lines go to the sink.
std::function<void(const std::string&)>& vmOutputSink()
{
    static std::function<void(const std::string&)> sink;
    return sink;
}

jint JNICALL vmPrint(FILE* stream, const char* format, va_list args)
{
    // Holds the unfinished line between calls: the fragments "warn" and "ing\n" reach the sink as
    // the one line "warning".
    static std::string line;
    char buffer[1024];
    // A long text needs a second formatting pass, and vsnprintf uses up the va_list it is given,
    // so the first pass works on a copy.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (length < 0)
        return length;
    std::string text;
    // The length leaves out the terminator: 1023 characters still fit the 1024-byte buffer, 1024
    // need the second pass.
    if (static_cast<std::size_t>(length) < sizeof buffer) {
        text.assign(buffer, static_cast<std::size_t>(length));
    } else {
        text.resize(static_cast<std::size_t>(length));
        // The extra 1 lets vsnprintf write its terminator onto the string's own closing null;
        // without it the last character would be cut off.
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    }
    if (!vmOutputSink())
        return std::fputs(text.c_str(), stream) < 0 ? -1 : length;
    for (char c : text) {
        if (c == '\n') {
            vmOutputSink()(line);
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    return length;
}

bool isFile(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

std::string libjvmOf(const std::string& javaHome) { return javaHome + "/lib/server/libjvm.so"; }

// JAVA_HOME of the javac found on PATH: two folders above its real path.
std::string javaHomeFromPath()
{
    const char* path = std::getenv("PATH");
    if (!path)
        return {};
    std::string_view rest(path);
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string folder(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        // An empty PATH entry, as in "/a::/b", stands for the current folder.
        const std::string javac = (folder.empty() ? std::string(".") : folder) + "/javac";
        if (access(javac.c_str(), X_OK) != 0)
            continue;
        char real[PATH_MAX];
        // Links are resolved first, since a javac on PATH is often a link into the JDK: one that
        // leads to /opt/jdk/bin/javac gives /opt/jdk.
        if (!realpath(javac.c_str(), real))
            continue;
        std::string home(real);
        for (int up = 0; up < 2; ++up) {
            const std::size_t slash = home.rfind('/');
            if (slash == std::string::npos)
                return {};
            home.erase(slash);
        }
        return home;
    }
    return {};
}

// Returns the first readable candidate, the environment's choice before the configured one. The
// paths that failed are joined in tried for the caller's message.
std::string findLibjvm(std::string& tried)
{
    std::vector<std::string> candidates;
    if (const char* javaHome = std::getenv("JAVA_HOME"); javaHome && *javaHome)
        candidates.push_back(libjvmOf(javaHome));
    if (const std::string home = javaHomeFromPath(); !home.empty())
        candidates.push_back(libjvmOf(home));
#ifdef SHYGLIMPSE_JAVA_HOME
    candidates.push_back(libjvmOf(SHYGLIMPSE_JAVA_HOME));
#endif
    for (const std::string& candidate : candidates) {
        if (isFile(candidate))
            return candidate;
        tried += (tried.empty() ? "" : ", ") + candidate;
    }
    return {};
}

} // namespace

bool DesktopJavaVM::start(const Settings& settings, std::string& reason)
{
    if (engine::JniHelper::hasJavaVM()) {
        reason = "this process already has a Java VM";
        return false;
    }
    std::string tried;
    const std::string libjvm = findLibjvm(tried);
    if (libjvm.empty()) {
        reason = "no JDK found (set JAVA_HOME or put javac on PATH)" + (tried.empty() ? "" : "; tried " + tried);
        return false;
    }
    // Never closed: the VM lives until the process ends.
    void* library = dlopen(libjvm.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!library) {
        reason = std::string("cannot open ") + libjvm + ": " + dlerror();
        return false;
    }
    using CreateJavaVM = jint (*)(JavaVM**, void**, void*);
    auto create = reinterpret_cast<CreateJavaVM>(dlsym(library, "JNI_CreateJavaVM"));
    if (!create) {
        reason = libjvm + " has no JNI_CreateJavaVM";
        return false;
    }

    // The VM options point into these strings, so the list is filled before any pointer is taken
    // and must live, unchanged, until the VM has been created.
    std::vector<std::string> strings;
    strings.push_back("-Djava.class.path=" + settings.classPath);
    strings.insert(strings.end(), settings.options.begin(), settings.options.end());
    std::vector<JavaVMOption> options;
    for (std::string& option : strings)
        options.push_back(JavaVMOption{option.data(), nullptr});
    // The sink is in place before the VM is created, so lines printed during its start are caught
    // too.
    if (settings.output) {
        vmOutputSink() = settings.output;
        options.push_back(JavaVMOption{const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&vmPrint)});
    }
    JavaVMInitArgs arguments{};
    arguments.version = JNI_VERSION_1_8;
    arguments.nOptions = static_cast<jint>(options.size());
    arguments.options = options.data();
    // An option the VM does not know makes the start fail instead of being skipped.
    arguments.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    const jint status = create(&vm, reinterpret_cast<void**>(&env), &arguments);
    if (status != JNI_OK) {
        reason = engine::formatString("the Java VM of %s did not start (error %d)", libjvm.c_str(),
                                      static_cast<int>(status));
        return false;
    }
    // Reached only with a running VM, so a failed start registers nothing with the engine.
    engine::JniHelper::setJavaVM(vm);
    engine::JniHost::install();
    return true;
}

#else

bool DesktopJavaVM::start(const Settings&, std::string& reason)
{
#ifdef __ANDROID__
    reason = "on Android the host activity owns the Java VM";
#else
    reason = "built without a JDK (JNI support compiled out)";
#endif
    return false;
}

#endif
