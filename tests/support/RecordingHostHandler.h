#pragma once
// The host of the tests: installed as the host channel's handler for its
// lifetime (the handler it replaced comes back after it), it keeps every host
// request with its class, signature and arguments, in order, and answers each
// question with `answer`.
//
// Screens' tests compare what was asked as `{method, {arguments}}`:
//   EXPECT_EQ(host.takeRequests(), (HostRequests{{"onSceneEnter", {1}}, {"showOptionalAdRank", {}}}));
// Numbers keep their type (`320.0f`, `3`, `std::int64_t{7}`), a null string is `nullptr`.

#include "engine/platform/HostChannel.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

using HostValue = std::variant<float, int, std::int64_t, std::string, std::nullptr_t>;

// What a screen asked of the host: the host method and its arguments.
struct HostRequestSeen {
    std::string method;
    std::vector<HostValue> arguments;

    bool operator==(const HostRequestSeen& other) const
    {
        return method == other.method && arguments == other.arguments;
    }
};
using HostRequests = std::vector<HostRequestSeen>;

// Everything the host channel carried for one request.
struct RecordedHostCall {
    std::string hostClass;
    std::string signature;
    HostRequestSeen request;
    bool wantsAnswer = false;
};

inline std::ostream& operator<<(std::ostream& out, const HostValue& value)
{
    if (const float* f = std::get_if<float>(&value))
        return out << *f << 'f';
    if (const int* i = std::get_if<int>(&value))
        return out << *i;
    if (const std::int64_t* j = std::get_if<std::int64_t>(&value))
        return out << *j << "L";
    if (const std::string* text = std::get_if<std::string>(&value))
        return out << '"' << *text << '"';
    return out << "null";
}

inline std::ostream& operator<<(std::ostream& out, const HostRequestSeen& request)
{
    out << request.method << '(';
    for (std::size_t i = 0; i < request.arguments.size(); ++i)
        out << (i ? ", " : "") << request.arguments[i];
    return out << ')';
}

// "onSceneEnter(4)", "reportFlurryWithEvent(\"T_HELP\")": for logs of events that mix host requests in.
inline std::string describe(const HostRequestSeen& request)
{
    std::ostringstream text;
    text << request;
    return text.str();
}

class RecordingHostHandler {
public:
    RecordingHostHandler()
    {
        m_replaced = engine::setHostHandler([this](const engine::HostCall& call) { return record(call); });
    }
    ~RecordingHostHandler() { engine::setHostHandler(std::move(m_replaced)); }
    RecordingHostHandler(const RecordingHostHandler&) = delete;
    RecordingHostHandler& operator=(const RecordingHostHandler&) = delete;

    // Every request since the last take, whole.
    std::vector<RecordedHostCall> takeCalls() { return std::exchange(m_calls, {}); }
    // The method and arguments of every request since the last take.
    HostRequests takeRequests()
    {
        HostRequests requests;
        for (RecordedHostCall& call : takeCalls())
            requests.push_back(std::move(call.request));
        return requests;
    }
    // The methods asked since the last take, in order, without their arguments.
    std::vector<std::string> takeMethods()
    {
        std::vector<std::string> methods;
        for (RecordedHostCall& call : takeCalls())
            methods.push_back(std::move(call.request.method));
        return methods;
    }

    bool answer = false;
    // Told of each request as it comes, for tests that order it among other events.
    std::function<void(const HostRequestSeen&)> onRequest;

private:
    bool record(const engine::HostCall& call)
    {
        RecordedHostCall recorded{call.hostClass, call.signature, {call.method, {}}, call.wantsAnswer};
        for (const engine::HostArgument& argument : call.arguments)
            recorded.request.arguments.push_back(std::visit(
                [](auto value) -> HostValue {
                    if constexpr (std::is_same_v<decltype(value), const char*>) {
                        if (!value)
                            return nullptr;
                        return std::string(value);
                    } else {
                        return value;
                    }
                },
                argument));
        if (onRequest)
            onRequest(recorded.request);
        m_calls.push_back(std::move(recorded));
        return answer;
    }

    engine::HostHandler m_replaced;
    std::vector<RecordedHostCall> m_calls;
};
