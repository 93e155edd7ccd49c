/*
 * Keeps one handler for the whole process and passes each request to it on the caller's thread,
 * returning its answer unchanged. Arguments can also be written out as JSON, independently of the
 * handler.
 */
#include "engine/platform/HostChannel.h"

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"

#include <utility>


namespace engine {

namespace {

// Being local to the function, the handler is constructed on first use, whatever the order in
// which other static objects start.
HostHandler& installedHandler()
{
    static HostHandler handler;
    return handler;
}

} // namespace

HostHandler setHostHandler(HostHandler handler)
{
    return std::exchange(installedHandler(), std::move(handler));
}

bool hasHostHandler()
{
    return static_cast<bool>(installedHandler());
}

bool callHost(const HostCall& call)
{
    const HostHandler& handler = installedHandler();
    if (handler)
        return handler(call);
    logError("host", "no host: %s.%s %s not called", call.hostClass, call.method, call.signature);
    return false;
}

std::string hostArgumentsToJson(const std::vector<HostArgument>& arguments)
{
    std::string out = "[";
    for (const HostArgument& argument : arguments) {
        // Anything beyond the opening bracket means an element is already there.
        if (out.size() > 1)
            out += ',';
        // Only the string type is left for the last branch; a type added to HostArgument needs a
        // branch before it, or std::get throws.
        if (const float* f = std::get_if<float>(&argument))
            appendJsonNumber(out, *f);
        else if (const int* i = std::get_if<int>(&argument))
            appendJsonInteger(out, *i);
        else if (const std::int64_t* j = std::get_if<std::int64_t>(&argument))
            appendJsonInteger(out, *j);
        else
            appendJsonStringOrNull(out, std::get<const char*>(argument));
    }
    return out + "]";
}

} // namespace engine
