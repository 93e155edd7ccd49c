#pragma once
// The engine's log. `log` writes a debug line; `logTagged` writes the Android
// log's "P/TAG: message" form (P is the priority letter, D for debug); `logError`
// writes "error: module: message" for bad data and missing files.
//
// Lines go to a sink when one is installed (tests install one to read them),
// else to stderr on Linux and to the Android log on Android: `log` at debug
// priority and `logError` at error priority under the tag "engine", `logTagged`
// at its own priority under its own tag.

#include <functional>
#include <string>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logTagged(char priority, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));
void logError(const char* module, const char* format, ...) __attribute__((format(printf, 2, 3)));

// printf into a std::string.
std::string formatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const std::string& line)>;
// Replaces where lines go; an empty sink restores stderr. Returns the previous sink.
LogSink setLogSink(LogSink sink);

} // namespace engine
