#pragma once
// Where the game's requests to its host go when no Java VM takes them: a backend
// without Java (the web page) installs a handler that carries each request to its
// own host. Without a handler nothing is carried, and the caller logs that.
//
// A request is a static method of the host class named with its JNI signature,
// its arguments in signature order; strings are UTF-8 and live for the call only.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using HostArgument = std::variant<float, int, std::int64_t, const char*>;

struct HostCall {
    const char* method;
    const char* signature;
    const std::vector<HostArgument>& arguments;
    // `ask` (a boolean method) rather than `send` (a void one).
    bool wantsAnswer;
};

// The host's answer for a boolean method; ignored for a void one.
using HostHandler = std::function<bool(const HostCall& call)>;

// Replaces the handler; an empty one removes it.
void setHostHandler(HostHandler handler);
bool hasHostHandler();
// The handler's answer; false without a handler.
bool callHost(const HostCall& call);

// The arguments as a JSON array: numbers as numbers (a float with the digits that
// read back as itself, non-finite ones as null), strings escaped, null strings as null.
std::string hostArgumentsToJson(const std::vector<HostArgument>& arguments);

} // namespace engine
