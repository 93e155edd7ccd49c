/*
 * Appends single JSON values to the caller's string; commas, colons and brackets are left to the
 * caller.
 */
#include "engine/base/JsonText.h"

#include <cmath>
#include <cstdio>

namespace engine {

void appendJsonString(std::string& out, std::string_view text)
{
    out += '"';
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative; without the cast they would
        // pass the test for control bytes and be escaped.
        const unsigned char byte = static_cast<unsigned char>(c);
        switch (byte) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default:
            if (byte < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

void appendJsonStringOrNull(std::string& out, const char* text)
{
    if (text)
        appendJsonString(out, text);
    else
        out += "null";
}

void appendJsonNumber(std::string& out, double value)
{
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char number[32];
    // Nine significant digits restore any float, but may shorten a double: one third is written as
    // 0.333333333.
    std::snprintf(number, sizeof number, "%.9g", value);
    out += number;
}

void appendJsonInteger(std::string& out, long long value)
{
    char number[32];
    std::snprintf(number, sizeof number, "%lld", value);
    out += number;
}

} // namespace engine
