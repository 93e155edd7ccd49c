#include "engine/platform/JniHelper.h"

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"

#include <algorithm>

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

#endif

} // namespace engine
