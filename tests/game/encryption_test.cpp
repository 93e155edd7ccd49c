/*
 * Checks that xorCalc applies a one-byte XOR that undoes itself, including when the result
 * contains zero bytes.
 */
#include "Utils/Encryption.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(XorText, EachByteIsXoredWithTheKeysLowByte)
{
    EXPECT_EQ(Encryption::xorCalc(0x20, "Abc"), "aBC");
    // Only the low 8 bits of the key count.
    EXPECT_EQ(Encryption::xorCalc(0x7F20, "Abc"), "aBC");
    EXPECT_EQ(Encryption::xorCalc(-224, "Abc"), "aBC"); // -224 = ...FF20
}

TEST(XorText, TwiceWithTheSameKeyGivesTheTextBack)
{
    const std::string text = "ShyGlimpse \xE3\x81\x8A";
    // The key 's' also occurs in the text, so that result holds a zero byte; hidden is therefore
    // passed back as a std::string, not a C string.
    for (const int key : {1, 0x5A, 0xFF, int('s')}) {
        const std::string hidden = Encryption::xorCalc(key, text.c_str());
        EXPECT_EQ(hidden.size(), text.size()) << key;
        EXPECT_EQ(Encryption::xorCalc(key, hidden), text) << key;
    }
}

TEST(XorText, AKeyEqualToAByteLeavesAZeroInTheResult)
{
    const std::string hidden = Encryption::xorCalc('b', "abc");
    // The explicit length 3 keeps the bytes after the embedded zero.
    EXPECT_EQ(hidden, std::string("\x03\0\x01", 3));
    EXPECT_EQ(Encryption::xorCalc('b', hidden), "abc");
}

TEST(XorText, NullOrEmptyTextGivesAnEmptyString)
{
    EXPECT_EQ(Encryption::xorCalc(7, nullptr), "");
    EXPECT_EQ(Encryption::xorCalc(7, ""), "");
}

} // namespace
