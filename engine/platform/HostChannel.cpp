#include "engine/platform/HostChannel.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {

HostHandler& installedHandler()
{
    static HostHandler handler;
    return handler;
}

void appendJsonString(std::string& out, const char* text)
{
    if (!text) {
        out += "null";
        return;
    }
    out += '"';
    for (const char* c = text; *c; ++c) {
        const unsigned char byte = static_cast<unsigned char>(*c);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += *c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += *c;
        }
    }
    out += '"';
}

} // namespace

void setHostHandler(HostHandler handler)
{
    installedHandler() = std::move(handler);
}

bool hasHostHandler()
{
    return static_cast<bool>(installedHandler());
}

bool callHost(const HostCall& call)
{
    const HostHandler& handler = installedHandler();
    return handler ? handler(call) : false;
}

std::string hostArgumentsToJson(const std::vector<HostArgument>& arguments)
{
    std::string out = "[";
    char number[32];
    for (const HostArgument& argument : arguments) {
        if (out.size() > 1)
            out += ',';
        if (const float* f = std::get_if<float>(&argument)) {
            if (!std::isfinite(*f)) {
                out += "null";
                continue;
            }
            std::snprintf(number, sizeof number, "%.9g", static_cast<double>(*f));
            out += number;
        } else if (const int* i = std::get_if<int>(&argument)) {
            std::snprintf(number, sizeof number, "%d", *i);
            out += number;
        } else if (const std::int64_t* j = std::get_if<std::int64_t>(&argument)) {
            std::snprintf(number, sizeof number, "%lld", static_cast<long long>(*j));
            out += number;
        } else {
            appendJsonString(out, std::get<const char*>(argument));
        }
    }
    return out + "]";
}

} // namespace engine
