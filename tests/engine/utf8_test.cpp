/*
 * Checks the conversions between UTF-8 and UTF-16 in both directions, with U+FFFD standing in for
 * what cannot be decoded. Well-formed text must survive the round trip.
 */
#include "engine/base/Utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8ToUtf16, DecodesStandardUtf8AndReplacesEachMalformedSequence)
{
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    // One U+FFFD covers a sequence that began well but was cut short: F0 9F 8E before "x" gives
    // one. Bytes that can neither start nor continue a sequence get one each, so C0 AF gives two.
    // The NUL case passes its length because a plain literal would end at the NUL.
    const Case cases[] = {
        {"ascii", "E_Retry", u"E_Retry"},
        {"two bytes", "\xc3\xa9", u"\u00e9"},
        {"Japanese", "ツイート完了", u"ツイート完了"},
        {"emoji as a surrogate pair", "\xf0\x9f\x8e\x89", u"\U0001F389"},
        {"highest code point", "\xf4\x8f\xbf\xbf", u"\U0010FFFF"},
        {"embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"invalid byte", "\xff", u"\uFFFD"},
        {"overlong slash", "\xc0\xaf", u"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xe0\x80\xaf", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"truncated at the end", "\xe3\x83", u"\uFFFD"},
        {"truncated before ascii", "\xf0\x9f\x8ex", u"\uFFFDx"},
    };
    for (const Case& c : cases)
                EXPECT_EQ(engine::utf8ToUtf16(c.utf8), c.utf16) << c.name;
}

TEST(Utf16ToUtf8, RoundTripsWellFormedTextAndReplacesLoneSurrogates)
{
    for (const std::string text : {"E_Retry", "\xc3\xa9", "ツイート完了", "\xf0\x9f\x8e\x89"})
        EXPECT_EQ(engine::utf16ToUtf8(engine::utf8ToUtf16(text)), text);
    // The expected literal is split because "\xbda" would be read as one longer hex escape.
    EXPECT_EQ(engine::utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"a"), "\xef\xbf\xbd" "a");
}

} // namespace
