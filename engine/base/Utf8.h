#pragma once
// UTF-8 text to Unicode code points and UTF-16, and back. Each malformed sequence
// (a stray continuation byte, a truncated, overlong or out-of-range form, an encoded
// surrogate) becomes one U+FFFD per maximal invalid part, as Unicode recommends, so
// a broken text still lays out and still reaches Java.

#include <string>
#include <string_view>

namespace engine {

std::u32string utf8ToCodePoints(std::string_view text);
std::u16string utf8ToUtf16(std::string_view text);
std::string codePointToUtf8(char32_t codePoint);
// Unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);

} // namespace engine
