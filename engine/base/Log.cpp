#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>

namespace engine {

namespace {

LogSink& currentSink()
{
    static LogSink sink;
    return sink;
}

std::string vformat(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0)
        return {};
    std::string text(static_cast<std::size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

void emit(const std::string& line)
{
    if (currentSink())
        currentSink()(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

} // namespace

void log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    emit(vformat(format, args));
    va_end(args);
}

void logTagged(char priority, const char* tag, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    emit(std::string(1, priority) + "/" + tag + ": " + vformat(format, args));
    va_end(args);
}

void logError(const char* module, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    emit(std::string("error: ") + module + ": " + vformat(format, args));
    va_end(args);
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
