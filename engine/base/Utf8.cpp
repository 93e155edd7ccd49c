/*
 * Converts text between UTF-8, UTF-16 and code points. Both conversions out of UTF-8 share one
 * decoder, which hands code points to a lambda that stores them as they are or splits them into
 * surrogates. The way back joins surrogate pairs first and then encodes code points one by one.
 * Nothing is kept between calls and no error is returned: broken input shows in the result as the
 * replacement character.
 */
#include "engine/base/Utf8.h"

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Calls `emit` with every code point of `text`.
template <typename Emit>
void decodeUtf8(std::string_view text, Emit emit)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            emit(lead);
            ++i;
            continue;
        }
        // Length and the allowed range of the second byte, which rules out
        // overlong forms, surrogates and code points above U+10FFFF.
        std::size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;
        char32_t codePoint = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            codePoint = lead & 0x0F;
            // For example, E0 80 80 would spell zero in three bytes, and ED A0 80 would spell the
            // surrogate D800; the narrowed bounds reject both at the second byte.
            if (lead == 0xE0)
                low = 0xA0;
            if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            codePoint = lead & 0x07;
            if (lead == 0xF0)
                low = 0x90;
            if (lead == 0xF4)
                high = 0x8F;
        }
        // The lead byte counts as used even when it is invalid, so the outer loop moves on by at
        // least one byte.
        std::size_t used = 1;
        while (length != 0 && used < length && i + used < text.size()) {
            const auto byte = static_cast<unsigned char>(text[i + used]);
            if (!isContinuation(byte) || (used == 1 && (byte < low || byte > high)))
                break;
            // Six bits join per byte: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            codePoint = (codePoint << 6) | (byte & 0x3F);
            ++used;
        }
        // The byte that broke a sequence is not consumed but decoded afresh: E2 41 gives U+FFFD
        // and then 'A'.
        emit(length != 0 && used == length ? codePoint : kReplacement);
        i += used;
    }
}

} // namespace

std::u32string utf8ToCodePoints(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    decodeUtf8(text, [&out](char32_t c) { out.push_back(c); });
    return out;
}

std::u16string utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    // The byte count is enough room, since four bytes of UTF-8 give at most two units.
    out.reserve(text.size());
    decodeUtf8(text, [&out](char32_t c) {
        if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
            return;
        }
        // U+1F600 leaves 0xF600 here, whose upper ten bits give D83D and lower ten DE00.
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    });
    return out;
}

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

std::string utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // The bounds test must precede the look at the next unit. The increment in the branch
        // consumes the low surrogate, so the loop does not meet it again as an unpaired one.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        else if (c >= 0xD800 && c <= 0xDFFF)
            c = kReplacement;
        out += codePointToUtf8(c);
    }
    return out;
}

} // namespace engine
