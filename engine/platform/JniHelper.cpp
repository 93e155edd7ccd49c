#include "engine/platform/JniHelper.h"

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"

#include <algorithm>

#if SHYGLIMPSE_HAVE_JNI && !defined(__ANDROID__)
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#endif

namespace engine {

namespace {

#if SHYGLIMPSE_HAVE_JNI

JavaVM*& processVM()
{
    static JavaVM* vm = nullptr;
    return vm;
}

// The app's class loader (a global reference) and its loadClass, when set.
struct AppClassLoader {
    jobject loader = nullptr;
    jmethodID loadClass = nullptr;
};

AppClassLoader& appClassLoader()
{
    static AppClassLoader loader;
    return loader;
}

#endif

#if SHYGLIMPSE_HAVE_JNI && !defined(__ANDROID__)

// The VM prints through this hook in fragments; whole lines go to the sink.
std::function<void(const std::string&)>& vmOutputSink()
{
    static std::function<void(const std::string&)> sink;
    return sink;
}

jint JNICALL vmPrint(FILE* stream, const char* format, va_list args)
{
    static std::string line;
    char buffer[1024];
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (length < 0)
        return length;
    std::string text;
    if (static_cast<std::size_t>(length) < sizeof buffer) {
        text.assign(buffer, static_cast<std::size_t>(length));
    } else {
        text.resize(static_cast<std::size_t>(length));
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
        const std::string javac = (folder.empty() ? std::string(".") : folder) + "/javac";
        if (access(javac.c_str(), X_OK) != 0)
            continue;
        char real[PATH_MAX];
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

#endif

} // namespace

bool JniHelper::isAvailable()
{
#if SHYGLIMPSE_HAVE_JNI
    return true;
#else
    return false;
#endif
}

#if !SHYGLIMPSE_HAVE_JNI

bool JniHelper::startJavaVM(const JavaVMSettings&, std::string& reason)
{
    reason = "built without a JDK (JNI support compiled out)";
    return false;
}

bool JniHelper::hasJavaVM() { return false; }

#else

void JniHelper::setJavaVM(JavaVM* vm) { processVM() = vm; }

JavaVM* JniHelper::getJavaVM() { return processVM(); }

bool JniHelper::hasJavaVM() { return processVM() != nullptr; }

JNIEnv* JniHelper::getEnv()
{
    JavaVM* vm = processVM();
    if (!vm)
        return nullptr;
    JNIEnv* env = nullptr;
    const jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK)
        return env;
    if (status != JNI_EDETACHED) {
        logError("jni", "cannot get the JNI environment (error %d)", static_cast<int>(status));
        return nullptr;
    }
#ifdef __ANDROID__
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) {
#else
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
#endif
        logError("jni", "cannot attach the thread to the Java VM");
        return nullptr;
    }
    return env;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* methodName,
                                    const char* signature)
{
    info = JniMethodInfo{};
    JNIEnv* env = getEnv();
    if (!env) {
        logError("jni", "no Java VM: %s.%s %s not called", classPath, methodName, signature);
        return false;
    }
    jclass classID = findClass(env, classPath);
    if (!classID) {
        logError("jni", "class %s not found: %s.%s %s not called", classPath, classPath, methodName, signature);
        return false;
    }
    jmethodID methodID = env->GetStaticMethodID(classID, methodName, signature);
    if (!takeException(env).empty() || !methodID) {
        env->DeleteLocalRef(classID);
        logError("jni", "static method %s.%s %s not found", classPath, methodName, signature);
        return false;
    }
    info = JniMethodInfo{env, classID, methodID};
    return true;
}

bool JniHelper::setClassLoaderFrom(JNIEnv* env, jclass appClass)
{
    AppClassLoader& current = appClassLoader();
    if (!appClass) {
        if (current.loader)
            env->DeleteGlobalRef(current.loader);
        current = AppClassLoader{};
        return true;
    }
    jclass classClass = env->GetObjectClass(appClass);
    jmethodID getClassLoader = env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
    jobject loader = getClassLoader ? env->CallObjectMethod(appClass, getClassLoader) : nullptr;
    std::string error = takeException(env);
    jmethodID loadClass = nullptr;
    if (loader) {
        jclass loaderClass = env->GetObjectClass(loader);
        loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        error += takeException(env);
        env->DeleteLocalRef(loaderClass);
    }
    env->DeleteLocalRef(classClass);
    if (!loader || !loadClass) {
        logError("jni", "cannot take the app's class loader: %s",
                 error.empty() ? "the class has the bootstrap loader" : error.c_str());
        if (loader)
            env->DeleteLocalRef(loader);
        return false;
    }
    if (current.loader)
        env->DeleteGlobalRef(current.loader);
    current = AppClassLoader{env->NewGlobalRef(loader), loadClass};
    env->DeleteLocalRef(loader);
    return true;
}

jclass JniHelper::findClass(JNIEnv* env, const char* classPath)
{
    const AppClassLoader& app = appClassLoader();
    jclass found = nullptr;
    jstring name = nullptr;
    if (app.loader) {
        // ClassLoader names classes with dots.
        std::string binaryName(classPath);
        std::replace(binaryName.begin(), binaryName.end(), '/', '.');
        name = newStringUTF8(env, binaryName.c_str());
        if (name)
            found = static_cast<jclass>(env->CallObjectMethod(app.loader, app.loadClass, name));
    } else {
        found = env->FindClass(classPath);
    }
    // Always take the exception first: a failed lookup leaves one pending.
    const bool failed = !takeException(env).empty();
    if (name)
        env->DeleteLocalRef(name);
    if (failed && found) {
        env->DeleteLocalRef(found);
        found = nullptr;
    }
    return found;
}

jstring JniHelper::newStringUTF8(JNIEnv* env, const char* text)
{
    if (!text)
        return nullptr;
    const std::u16string utf16 = engine::utf8ToUtf16(text);
    jstring string = env->NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
    if (const std::string error = takeException(env); !error.empty()) {
        logError("jni", "cannot make a Java string: %s", error.c_str());
        return nullptr;
    }
    return string;
}

std::string JniHelper::takeException(JNIEnv* env)
{
    if (!env->ExceptionCheck())
        return {};
    jthrowable exception = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string text = "unknown Java exception";
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID toString = throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    jstring description = toString ? static_cast<jstring>(env->CallObjectMethod(exception, toString)) : nullptr;
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
    } else if (description) {
        if (const char* chars = env->GetStringUTFChars(description, nullptr)) {
            text = chars;
            env->ReleaseStringUTFChars(description, chars);
        } else {
            env->ExceptionClear();
        }
    }
    if (description)
        env->DeleteLocalRef(description);
    if (throwable)
        env->DeleteLocalRef(throwable);
    env->DeleteLocalRef(exception);
    return text;
}

#ifdef __ANDROID__

bool JniHelper::startJavaVM(const JavaVMSettings&, std::string& reason)
{
    reason = "on Android the host activity owns the Java VM";
    return false;
}

#else

bool JniHelper::startJavaVM(const JavaVMSettings& settings, std::string& reason)
{
    if (processVM()) {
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

    std::vector<std::string> strings;
    strings.push_back("-Djava.class.path=" + settings.classPath);
    strings.insert(strings.end(), settings.options.begin(), settings.options.end());
    std::vector<JavaVMOption> options;
    for (std::string& option : strings)
        options.push_back(JavaVMOption{option.data(), nullptr});
    if (settings.output) {
        vmOutputSink() = settings.output;
        options.push_back(JavaVMOption{const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&vmPrint)});
    }
    JavaVMInitArgs arguments{};
    arguments.version = JNI_VERSION_1_8;
    arguments.nOptions = static_cast<jint>(options.size());
    arguments.options = options.data();
    arguments.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    const jint status = create(&vm, reinterpret_cast<void**>(&env), &arguments);
    if (status != JNI_OK) {
        reason = formatString("the Java VM of %s did not start (error %d)", libjvm.c_str(), static_cast<int>(status));
        return false;
    }
    processVM() = vm;
    return true;
}

#endif

#endif

} // namespace engine
