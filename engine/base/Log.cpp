/*
 * Formats printf-style messages and sends each to one place. The public functions build the bare
 * message and the whole line; emit gives the line to the installed sink, or else passes both to
 * the platform's writeLine.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace engine {

namespace {

// The tag of the engine's own lines in the Android log.
constexpr const char* kEngineTag = "engine";

// Created on first use, so code that logs during static initialisation finds a constructed sink.
LogSink& currentSink()
{
    static LogSink sink;
    return sink;
}

std::string vformat(const char* format, va_list args)
{
    va_list copy;
    // Formatting uses up a va_list, so the measuring pass reads a copy and leaves args for the
    // second pass.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // Negative means a formatting error and zero an empty result; both return an empty string.
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    // The size passed includes the final null, which lands on the string's own terminator: "abc"
    // has length 3 and passes 4.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

#ifdef __ANDROID__
int androidPriority(char priority)
{
    switch (priority) {
    case 'V': return ANDROID_LOG_VERBOSE;
    case 'D': return ANDROID_LOG_DEBUG;
    case 'W': return ANDROID_LOG_WARN;
    case 'E': return ANDROID_LOG_ERROR;
    case 'F': return ANDROID_LOG_FATAL;
    // An unknown priority letter is logged as info.
    default: return ANDROID_LOG_INFO;
    }
}

// The Android log shows priority and tag itself: it gets the bare message.
void writeLine(char priority, const char* tag, const std::string& message, const std::string& /*line*/)
{
    // Goes through "%s" so that a percent sign in the message is not read as a format.
    __android_log_print(androidPriority(priority), tag, "%s", message.c_str());
}
#else
void writeLine(char /*priority*/, const char* /*tag*/, const std::string& /*message*/, const std::string& line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
}
#endif

// `line` is the whole line as a sink or stderr shows it.
void emit(char priority, const char* tag, const std::string& message, const std::string& line)
{
    if (currentSink())
        currentSink()(line);
    else
        writeLine(priority, tag, message, line);
}

} // namespace

void log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string message = vformat(format, args);
    va_end(args);
    emit('D', kEngineTag, message, message);
}

void logTagged(char priority, const char* tag, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string message = vformat(format, args);
    va_end(args);
    // Priority D, tag net and message up give "D/net: up".
    emit(priority, tag, message, std::string(1, priority) + "/" + tag + ": " + message);
}

void logError(const char* module, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string message = std::string(module) + ": " + vformat(format, args);
    va_end(args);
    // The "error: " prefix is only in the line, as the Android log shows the priority itself.
    emit('E', kEngineTag, message, "error: " + message);
}

std::string formatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    return text;
}

LogSink setLogSink(LogSink sink)
{
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

} // namespace engine
