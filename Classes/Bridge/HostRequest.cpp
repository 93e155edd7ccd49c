/*
 * Collects a method name, a signature and typed arguments, then passes them to the engine's host
 * channel. The with... methods append in call order and return the request itself, so a call can
 * be chained; send and ask both trace the request and then go through call, differing only in
 * whether an answer is wanted.
 */
#include "Bridge/HostRequest.h"

#include "Bridge/BridgeSettings.h"
#include "engine/base/Trace.h"
#include "engine/platform/HostChannel.h"

// Only the pointers are kept, so both texts must outlive the request; string literals do.
HostRequest::HostRequest(const char* method, const char* signature) : m_method(method), m_signature(signature) {}

HostRequest& HostRequest::withFloat(float value)
{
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
    // Kept as a 64-bit alternative of the argument variant, matching J in a signature, where
    // withInt matches I.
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
                  const std::vector<engine::HostArgument>& arguments)
{
    if (!engine::isTracing())
        return;
    // The values get no names, because a request's arguments are told apart by position alone.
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
    // Traced before the call, so the request shows in the trace even when the host cannot serve
    // it.
    traceRequest(m_method, m_signature, m_arguments);
    call(false);
}

bool HostRequest::ask()
{
    traceRequest(m_method, m_signature, m_arguments);
    return call(true);
}

bool HostRequest::call(bool wantsAnswer)
{
    // The host class is read at each call, so an override set by a test also applies to requests
    // built earlier.
    return engine::callHost({BridgeSettings::hostClassPath(), m_method, m_signature, m_arguments, wantsAnswer});
}
