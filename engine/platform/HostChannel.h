#pragma once
// The one route of the game's requests to its host. A host handler carries each
// request to wherever the host is: JNI into the Java host activity on the phone
// and the desktop (JniHost.h, installed once there is a Java VM), the page's
// JavaScript host in the browser (backends/web/WebHost.h), a recording handler
// in tests. Without a handler a request is not carried: one error line names
// it, and a question answers false.
//
// A request is a static method of the host class named with its JNI signature,
// its arguments in signature order; strings are UTF-8 (null allowed) and live
// for the call only. Requests are made on the engine's thread.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using HostArgument = std::variant<float, int, std::int64_t, const char*>;

struct HostCall {
    // JNI class path of the host class ("com/example/Host").
    const char* hostClass;
    const char* method;
    const char* signature;
    const std::vector<HostArgument>& arguments;
    // `ask` (a boolean method) rather than `send` (a void one).
    bool wantsAnswer;
};

// The host's answer for a boolean method; ignored for a void one.
using HostHandler = std::function<bool(const HostCall& call)>;

// Replaces the handler and returns the one it replaces; an empty one removes it.
HostHandler setHostHandler(HostHandler handler);
bool hasHostHandler();
// The handler's answer; false, with one error line, without a handler.
bool callHost(const HostCall& call);
// How that error line starts, for programs that run without a host on purpose.
inline constexpr const char* kNoHostLinePrefix = "error: host: no host: ";

// The arguments as a JSON array: numbers as numbers (a float with the digits that
// read back as itself, non-finite ones as null), strings escaped, null strings as null.
std::string hostArgumentsToJson(const std::vector<HostArgument>& arguments);

} // namespace engine
