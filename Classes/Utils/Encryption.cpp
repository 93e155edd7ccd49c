/*
 * XORs each byte with a one-byte mask; the C string form ends at the first zero byte.
 */
#include "Utils/Encryption.h"

std::string Encryption::xorCalc(int key, const char* text)
{
    return text ? xorCalc(key, std::string(text)) : std::string();
}

std::string Encryption::xorCalc(int key, const std::string& text)
{
    // Going through unsigned handles negative keys too: -1 gives 0xFF.
    const auto mask = static_cast<unsigned char>(static_cast<unsigned int>(key) & 0xFFu);
    std::string result;
    result.reserve(text.size());
    for (const char byte : text)
        result += static_cast<char>(static_cast<unsigned char>(byte) ^ mask);
    return result;
}
