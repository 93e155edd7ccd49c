/*
 * Collects typed arguments for one static host method and then delivers the call, tracing it
 * first. The with-methods append in call order and return the request itself, so a request is
 * built and sent in one chain. Both send and ask end in call, which has two builds: through JNI it
 * looks up the method, converts the arguments, calls and cleans up; without JNI it passes the
 * request to an installed host handler or logs that it was not called.
 */
#include "Bridge/HostRequest.h"

#include "Bridge/BridgeSettings.h"
#include "engine/base/Log.h"
#include "engine/base/Trace.h"
#include "engine/platform/HostChannel.h"
#include "engine/platform/JniHelper.h"

// Keeps both pointers without copying, so the texts must outlive the request; string literals do.
HostRequest::HostRequest(const char* method, const char* signature) : m_method(method), m_signature(signature) {}

HostRequest& HostRequest::withFloat(float value)
{
    // The parameter's type picks the variant alternative, and that later decides which jvalue
    // field is filled. Nothing checks it against the signature, so type and order must match by
    // hand.
    m_arguments.emplace_back(value);
    return *this;
}

HostRequest& HostRequest::withInt(int value)
{
    m_arguments.emplace_back(value);
    return *this;
}

HostRequest& HostRequest::withLong(std::int64_t value)
{
    m_arguments.emplace_back(value);
    return *this;
}

HostRequest& HostRequest::withString(const char* text)
{
    m_arguments.emplace_back(text);
    return *this;
}

namespace {

// Every request passes here on its way to the host, whichever host there is.
void traceRequest(const char* method, const char* signature,
                  const std::vector<std::variant<float, int, std::int64_t, const char*>>& arguments)
{
    // Leaves before building the field list, so an untraced request costs no allocation here.
    if (!engine::isTracing())
        return;
    std::vector<engine::TraceField> values;
    values.reserve(arguments.size());
    for (const auto& argument : arguments) {
        if (const float* f = std::get_if<float>(&argument))
            values.push_back(engine::TraceField::number(nullptr, *f));
        else if (const int* i = std::get_if<int>(&argument))
            values.push_back(engine::TraceField::integer(nullptr, *i));
        else if (const std::int64_t* j = std::get_if<std::int64_t>(&argument))
            values.push_back(engine::TraceField::integer(nullptr, *j));
        else
            values.push_back(engine::TraceField::text(nullptr, std::get<const char*>(argument)));
    }
    engine::trace("host-request", {engine::TraceField::text("method", method),
                                   engine::TraceField::text("signature", signature),
                                   engine::TraceField::list("arguments", values.data(), values.size())});
}

} // namespace

void HostRequest::send()
{
    // Traced before the call, so a request that then fails still appears in the trace.
    traceRequest(m_method, m_signature, m_arguments);
    // A void request has no answer, so the result, false here in the JNI build even on success, is
    // dropped.
    call(false);
}

bool HostRequest::ask()
{
    traceRequest(m_method, m_signature, m_arguments);
    return call(true);
}

#if SHYGLIMPSE_HAVE_JNI

namespace {

// Fills one jvalue per argument; strings become local references listed in
// `strings` so that they can be released after the call.
bool toJavaArguments(JNIEnv* env, const std::vector<std::variant<float, int, std::int64_t, const char*>>& arguments,
                     std::vector<jvalue>& values, std::vector<jstring>& strings)
{
    for (const auto& argument : arguments) {
        // A jvalue is a union and Java reads the member named by the signature: f for F, i for I,
        // j for J, l for an object. An int sent where the signature says J would be read through
        // the wrong member.
        jvalue value{};
        if (const float* f = std::get_if<float>(&argument)) {
            value.f = *f;
        } else if (const int* i = std::get_if<int>(&argument)) {
            value.i = *i;
        } else if (const std::int64_t* j = std::get_if<std::int64_t>(&argument)) {
            value.j = *j;
        } else {
            const char* text = std::get<const char*>(argument);
            jstring string = engine::JniHelper::newStringUTF8(env, text);
            // A null string is a failure only when there was text to convert; for a null text it
            // goes on as a Java null. Strings made before a failure are already listed, so the
            // caller still releases them.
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

bool HostRequest::call(bool wantsAnswer)
{
    const char* classPath = BridgeSettings::hostClassPath();
    engine::JniMethodInfo info;
    if (!engine::JniHelper::getStaticMethodInfo(info, classPath, m_method, m_signature))
        return false;
    JNIEnv* env = info.env;
    std::vector<jvalue> values;
    std::vector<jstring> strings;
    bool answer = false;
    if (toJavaArguments(env, m_arguments, values, strings)) {
        if (wantsAnswer)
            answer = env->CallStaticBooleanMethodA(info.classID, info.methodID, values.data()) == JNI_TRUE;
        else
            env->CallStaticVoidMethodA(info.classID, info.methodID, values.data());
        // Must come straight after the call: few JNI functions may run while an exception is
        // pending, and the result of a method that threw means nothing, so the answer falls back
        // to false.
        if (const std::string error = engine::JniHelper::takeException(env); !error.empty()) {
            engine::logError("bridge", "%s.%s %s threw %s", classPath, m_method, m_signature, error.c_str());
            answer = false;
        }
    } else {
        engine::logError("bridge", "%s.%s %s not called: its arguments could not be made", classPath, m_method,
                         m_signature);
    }
    // Reached after success, exception or failed conversion alike. Local references made on a
    // thread that does not return to Java are not freed by themselves and would pile up with every
    // request.
    for (jstring string : strings)
        env->DeleteLocalRef(string);
    env->DeleteLocalRef(info.classID);
    return answer;
}

#else

// Passes wantsAnswer along, since the handler serves both void and boolean requests; with no
// handler the answer is false.
bool HostRequest::call(bool wantsAnswer)
{
    // A host without Java (the web page's) takes the request where one is installed.
    if (engine::hasHostHandler())
        return engine::callHost({m_method, m_signature, m_arguments, wantsAnswer});
    engine::logError("bridge", "built without JNI: %s.%s %s not called", BridgeSettings::hostClassPath(), m_method,
                     m_signature);
    return false;
}

#endif
