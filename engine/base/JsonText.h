#pragma once
// Pieces of JSON text, for everything the engine and its programs write as JSON
// (scene dumps, traces, requests to a page's host): one escaping, one way of
// writing numbers, so that every reader sees the same text for the same value.

#include <string>
#include <string_view>

namespace engine {

// Quoted, with quotes, backslashes and control bytes escaped; other bytes (UTF-8)
// as they are.
void appendJsonString(std::string& out, std::string_view text);
// The same, and null for a null pointer.
void appendJsonStringOrNull(std::string& out, const char* text);
// Digits enough that a float reads back as itself; JSON has no NaN or
// infinity, so those are null.
void appendJsonNumber(std::string& out, double value);
void appendJsonInteger(std::string& out, long long value);

} // namespace engine
