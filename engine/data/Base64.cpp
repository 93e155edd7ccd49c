/*
 * Decodes by shifting six bits per digit into a buffer and taking a byte out once eight are there;
 * encodes three bytes at a time into four digits and pads the remainder. Both append to the
 * caller's string, so a failed decode leaves the bytes read before the bad character in it.
 */
#include "engine/data/Base64.h"

namespace engine {

namespace {

int digitValue(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

bool decodeBase64(std::string_view text, std::string& bytes)
{
    bytes.reserve(bytes.size() + text.size() / 4 * 3);
    unsigned buffer = 0;
    int bits = 0;
    bool padding = false;
    for (char c : text) {
        if (isBlank(c))
            continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        const int digit = digitValue(c);
        if (digit < 0 || padding)
            return false;
        buffer = (buffer << 6) | static_cast<unsigned>(digit);
        bits += 6;
        // "TW" is 19 and 22, together 12 bits of value 1238; shifted right by 4 that is 77, 'M',
        // and four bits wait for the next digit.
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    // Leftover bits that do not fill a byte are dropped, and missing padding is accepted.
    return true;
}

void appendBase64(std::string& out, std::string_view bytes)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned triple = (byte(i) << 16) | (byte(i + 1) << 8) | byte(i + 2);
        out += digits[(triple >> 18) & 63];
        out += digits[(triple >> 12) & 63];
        out += digits[(triple >> 6) & 63];
        out += digits[triple & 63];
    }
    // One byte left gives two digits and "==", two bytes give three digits and "=".
    const std::size_t rest = bytes.size() - i;
    if (rest == 0)
        return;
    unsigned triple = byte(i) << 16;
    if (rest == 2)
        triple |= byte(i + 1) << 8;
    out += digits[(triple >> 18) & 63];
    out += digits[(triple >> 12) & 63];
    out += rest == 2 ? digits[(triple >> 6) & 63] : '=';
    out += '=';
}

} // namespace engine
