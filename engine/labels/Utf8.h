#pragma once
// UTF-8 text to Unicode code points and back, for laying out labels. Malformed
// bytes (stray continuation bytes, truncated or overlong sequences, surrogates)
// become U+FFFD, so a broken text still lays out and reports what it lacks.

#include <string>

namespace engine {

std::u32string utf8ToCodePoints(const std::string& text);
std::string codePointToUtf8(char32_t codePoint);

} // namespace engine
