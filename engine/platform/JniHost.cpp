/*
 * Turns a host request into a static Java call and brings back the result. The request's class,
 * method and signature are resolved first, then its arguments become an array of JNI values, then
 * the void or boolean call is made. Failure at any of these steps yields false, and the local
 * references taken on the way are released before returning.
 */
#include "engine/platform/JniHost.h"

#include "engine/base/Log.h"
#include "engine/platform/JniHelper.h"

namespace engine {

#if SHYGLIMPSE_HAVE_JNI

namespace {

// Fills one jvalue per argument; strings become local references listed in
// `strings` so that they can be released after the call.
bool toJavaArguments(JNIEnv* env, const std::vector<HostArgument>& arguments, std::vector<jvalue>& values,
                     std::vector<jstring>& strings)
{
    for (const HostArgument& argument : arguments) {
        jvalue value{};
        if (const float* f = std::get_if<float>(&argument)) {
            value.f = *f;
        } else if (const int* i = std::get_if<int>(&argument)) {
            value.i = *i;
        } else if (const std::int64_t* j = std::get_if<std::int64_t>(&argument)) {
            value.j = *j;
        } else {
            const char* text = std::get<const char*>(argument);
            jstring string = JniHelper::newStringUTF8(env, text);
            // A null text legitimately gives a null reference, so only a null result for a real
            // text counts as failure. Strings made earlier are already in `strings`, which lets
            // the caller release them even then.
            if (text && !string)
                return false;
            if (string)
                strings.push_back(string);
            value.l = string;
        }
        values.push_back(value);
    }
    return true;
}

} // namespace

void JniHost::install()
{
    setHostHandler(&JniHost::call);
}

bool JniHost::call(const HostCall& call)
{
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, call.hostClass, call.method, call.signature))
        return false;
    JNIEnv* env = info.env;
    std::vector<jvalue> values;
    std::vector<jstring> strings;
    bool answer = false;
    if (toJavaArguments(env, call.arguments, values, strings)) {
        if (call.wantsAnswer)
            answer = env->CallStaticBooleanMethodA(info.classID, info.methodID, values.data()) == JNI_TRUE;
        else
            env->CallStaticVoidMethodA(info.classID, info.methodID, values.data());
        // After a Java exception the returned boolean means nothing, so the answer is forced back
        // to false.
        if (const std::string error = JniHelper::takeException(env); !error.empty()) {
            logError("bridge", "%s.%s %s threw %s", call.hostClass, call.method, call.signature, error.c_str());
            answer = false;
        }
    } else {
        logError("bridge", "%s.%s %s not called: its arguments could not be made", call.hostClass, call.method,
                 call.signature);
    }
    // An attached native thread has no Java frame whose return would free these, so without the
    // deletes they would pile up.
    for (jstring string : strings)
        env->DeleteLocalRef(string);
    env->DeleteLocalRef(info.classID);
    return answer;
}

#else

void JniHost::install() {}

bool JniHost::call(const HostCall& call)
{
    logError("bridge", "built without JNI: %s.%s %s not called", call.hostClass, call.method, call.signature);
    return false;
}

#endif

} // namespace engine
