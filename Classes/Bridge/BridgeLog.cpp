/*
 * Formats a printf-style message and hands it to the platform's log, directly on Android and
 * elsewhere through a string sized by a first measuring pass.
 */
#include "Bridge/BridgeLog.h"

#include <cstdarg>

#ifdef __ANDROID__
#include <android/log.h>
#else
#include "engine/base/Log.h"

#include <cstdio>
#include <string>
#endif

namespace {

constexpr const char* kTag = "NativeInterface";

} // namespace

void bridgeLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
#ifdef __ANDROID__
    __android_log_vprint(ANDROID_LOG_DEBUG, kTag, format, args);
#else
    // Measuring consumes an argument list, so it works on a copy and leaves args for the real
    // formatting.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    // Passed as an argument, so a percent sign in the text is not formatted again.
    engine::logTagged('D', kTag, "%s", text.c_str());
#endif
    va_end(args);
}
