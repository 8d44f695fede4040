/*
 * Checks the engine's conversions between UTF-16 and UTF-8. Utf16ToUtf8 is tested on sequences of
 * one to four bytes, on an embedded zero, on long inputs and on unpaired surrogates. Utf8ToUtf16
 * is tested on invalid bytes, along with a round trip through RoundTripThroughAnsi and
 * Utf16ToAnsiField's byte capacity.
 */
#include "engine/codepage.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Codepage, Utf16ToUtf8CoversEveryLengthAndStopsAtZero) {
    EXPECT_EQ(Utf16ToUtf8(u"A\u00e9\u0416\u20ac"), "A\xc3\xa9\xd0\x96\xe2\x82\xac");
    EXPECT_EQ(Utf16ToUtf8(u"\U0001F600"), "\xf0\x9f\x98\x80");
    const char16_t withZero[] = {u'a', 0, u'b'};
    // The zero unit ends the conversion, so "b" is dropped even though the view spans all three
    // units.
    EXPECT_EQ(Utf16ToUtf8(std::u16string_view(withZero, 3)), "a");
    // Long texts of the widest sequences per unit fill the output exactly.
    std::string euros;
    for (int i = 0; i < 200; ++i) euros += "\xe2\x82\xac";
    // Each euro sign is one unit giving three bytes, so 200 units must yield exactly 600 bytes.
    EXPECT_EQ(Utf16ToUtf8(std::u16string(200, u'\u20ac')), euros);
    std::string faces;
    for (int i = 0; i < 100; ++i) faces += "\xf0\x9f\x98\x80";
    std::u16string pairs;
    for (int i = 0; i < 100; ++i) pairs += u"\U0001F600";
    // Each pair is two units giving four bytes: 100 pairs, 200 units, 400 bytes.
    EXPECT_EQ(Utf16ToUtf8(pairs), faces);
}

TEST(Codepage, UnpairedSurrogatesBecomeReplacementCharacter) {
    const char16_t lone[] = {u'x', 0xD800, u'y', 0xDC00};
    // Each lone surrogate becomes U+FFFD (EF BF BD) while its neighbours convert normally.
    EXPECT_EQ(Utf16ToUtf8(std::u16string_view(lone, 4)), "x\xef\xbf\xbdy\xef\xbf\xbd");
    const char16_t highAtEnd[] = {0xD83D};
    EXPECT_EQ(Utf16ToUtf8(std::u16string_view(highAtEnd, 1)), "\xef\xbf\xbd");
    std::string replacements;
    for (int i = 0; i < 100; ++i) replacements += "\xef\xbf\xbd";
    // 100 lone low surrogates give 100 replacements, 300 bytes.
    EXPECT_EQ(Utf16ToUtf8(std::u16string(100, char16_t{0xDC00})), replacements);
}

TEST(Codepage, RoundTripThroughAnsiIsLosslessForValidText) {
    std::u16string text = u"Tom & \u0416\u00e9 \U0001F600 \x01\x02";
    EXPECT_EQ(RoundTripThroughAnsi(text), text);
    EXPECT_EQ(Utf8ToUtf16("\xff\xc3"), u"\uFFFD\uFFFD");
    // Each byte of the overlong sequence is replaced separately, giving three replacements rather
    // than one.
    EXPECT_EQ(Utf8ToUtf16("\xe0\x80\x80"), u"\uFFFD\uFFFD\uFFFD"); // overlong
}

TEST(Codepage, FieldCapacityCountsUtf8BytesAndTerminator) {
    std::string field;
    // Two é take four UTF-8 bytes plus a terminator, so capacity 5 fits exactly; capacity 4
    // returns 0.
    EXPECT_EQ(Utf16ToAnsiField(u"\u00e9\u00e9", field, 5), 5u);
    EXPECT_EQ(field, "\xc3\xa9\xc3\xa9");
    EXPECT_EQ(Utf16ToAnsiField(u"\u00e9\u00e9", field, 4), 0u);
}
