#include "JavaTestVM.h"

#include "Bridge/DesktopJavaVM.h"
#include "engine/base/Utf8.h"
#include "engine/platform/JniHelper.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string>& vmOutput()
{
    static std::vector<std::string> lines;
    return lines;
}

} // namespace

std::vector<std::string> JavaTestVM::takeOutput() { return std::exchange(vmOutput(), {}); }

#if SHYGLIMPSE_HAVE_JNI && defined(SHYGLIMPSE_TEST_CLASS_PATH)

bool JavaTestVM::start(std::string& reason)
{
    static bool started = false;
    static std::string failure;
    // A VM started otherwise in this process (when all tests run in one
    // process) is used as it is, without -Xcheck:jni.
    if (started || engine::JniHelper::hasJavaVM())
        return true;
    // A failed start is not tried again: later calls give the first reason, so the tests that need
    // Java skip with the same message.
    if (!failure.empty()) {
        reason = failure;
        return false;
    }
    DesktopJavaVM::Settings settings;
    settings.classPath = SHYGLIMPSE_TEST_CLASS_PATH;
    settings.options = {"-Xcheck:jni", "-Xrs"};
    settings.output = [](const std::string& line) { vmOutput().push_back(line); };
    started = DesktopJavaVM::start(settings, failure);
    reason = failure;
    return started;
}

namespace {

jclass findClass(JNIEnv* env, const char* classPath)
{
    // A failed FindClass leaves a Java exception pending; takeException collects it for the
    // message. ADD_FAILURE does not end the test, so callers must check for null.
    jclass found = env->FindClass(classPath);
    if (!found || env->ExceptionCheck()) {
        ADD_FAILURE() << "no class " << classPath << ": " << engine::JniHelper::takeException(env);
        return nullptr;
    }
    return found;
}

} // namespace

std::string JavaTestVM::takeRequests()
{
    JNIEnv* env = engine::JniHelper::getEnv();
    if (!env)
        return {};
    jclass host = findClass(env, "com/zantrogame/shyglimpse/HostRequests");
    if (!host)
        return {};
    jmethodID take = env->GetStaticMethodID(host, "take", "()Ljava/lang/String;");
    auto text = take ? static_cast<jstring>(env->CallStaticObjectMethod(host, take)) : nullptr;
    std::string requests;
    // One check covers both steps: a failed GetStaticMethodID also throws, and the call is then
    // not made.
    if (const std::string error = engine::JniHelper::takeException(env); !error.empty()) {
        ADD_FAILURE() << "HostRequests.take failed: " << error;
    } else if (text) {
        // Back to standard UTF-8 through UTF-16, so that emoji compare as bytes.
        const jchar* chars = env->GetStringChars(text, nullptr);
        // GetStringChars need not end in a zero, so the length is passed. The copy is made before
        // the release. An emoji such as 🎉 is two UTF-16 units and becomes 4 bytes here, where
        // JNI's modified UTF-8 would give 6.
        const std::u16string utf16(reinterpret_cast<const char16_t*>(chars), env->GetStringLength(text));
        env->ReleaseStringChars(text, chars);
        requests = engine::utf16ToUtf8(utf16);
        env->DeleteLocalRef(text);
    }
    env->DeleteLocalRef(host);
    return requests;
}

float JavaTestVM::callFloat(const char* classPath, const char* method)
{
    JNIEnv* env = engine::JniHelper::getEnv();
    jclass owner = findClass(env, classPath);
    if (!owner)
        return -1;
    jmethodID id = env->GetStaticMethodID(owner, method, "()F");
    const float value = id ? env->CallStaticFloatMethod(owner, id) : -1;
    if (const std::string error = engine::JniHelper::takeException(env); !error.empty())
        ADD_FAILURE() << classPath << "." << method << " failed: " << error;
    env->DeleteLocalRef(owner);
    return value;
}

void JavaTestVM::callWithBoolean(const char* classPath, const char* method, bool value)
{
    JNIEnv* env = engine::JniHelper::getEnv();
    jclass owner = findClass(env, classPath);
    if (!owner)
        return;
    jmethodID id = env->GetStaticMethodID(owner, method, "(Z)V");
    // With a null id the call is skipped, as JNI allows few calls while an exception is pending;
    // the check below then reports the failed lookup.
    if (id)
        env->CallStaticVoidMethod(owner, id, value ? JNI_TRUE : JNI_FALSE);
    if (const std::string error = engine::JniHelper::takeException(env); !error.empty())
        ADD_FAILURE() << classPath << "." << method << " failed: " << error;
    env->DeleteLocalRef(owner);
}

bool JavaTestVM::exceptionPending()
{
    JNIEnv* env = engine::JniHelper::getEnv();
    return env && env->ExceptionCheck();
}

#else

bool JavaTestVM::start(std::string& reason)
{
    reason = engine::JniHelper::isAvailable() ? "the Java reference host was not built"
                                              : "built without a JDK (JNI support compiled out)";
    return false;
}

std::string JavaTestVM::takeRequests() { return {}; }

float JavaTestVM::callFloat(const char*, const char*) { return -1; }

void JavaTestVM::callWithBoolean(const char*, const char*, bool) {}

bool JavaTestVM::exceptionPending() { return false; }

#endif
