/*
 * Converts between UTF-8 bytes and code points with plain bit arithmetic. Decoding never fails:
 * each malformed sequence yields one replacement character and the scan goes on behind it.
 * Encoding picks the length from the value alone.
 */
#include "engine/labels/Utf8.h"

namespace engine {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}
} // namespace

std::u32string utf8ToCodePoints(const std::string& text)
{
    std::u32string out;
    // There is at most one code point per byte, so this is enough room.
    out.reserve(text.size());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t codePoint = 0;
        // Lowest value that needs this length; anything smaller is an overlong form, such as C0 80
        // for U+0000.
        char32_t smallest = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, codePoint = lead & 0x1F, smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, codePoint = lead & 0x0F, smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, codePoint = lead & 0x07, smallest = 0x10000;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        int taken = 1;
        // Stops at the first byte that does not continue the sequence, which is then read as a new
        // lead. E2 82 followed by 'A' gives U+FFFD and 'A'.
        while (taken < length && i + taken < size && isContinuation(static_cast<unsigned char>(text[i + taken]))) {
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[i + taken]) & 0x3F);
            ++taken;
        }
        const bool valid = taken == length && codePoint >= smallest && codePoint <= 0x10FFFF
                           && !(codePoint >= 0xD800 && codePoint <= 0xDFFF);
        out.push_back(valid ? codePoint : kReplacement);
        i += static_cast<std::size_t>(taken);
    }
    return out;
}

// Expects a valid code point, up to U+10FFFF; the value is not checked. U+20AC becomes E2 82 AC.
std::string codePointToUtf8(char32_t codePoint)
{
    std::string out;
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return out;
}

} // namespace engine
