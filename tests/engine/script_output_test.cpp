/*
 * Checks the buffer that script text is built in: numbers must match printf's %d exactly, and
 * UTF-16 text must become UTF-8 with control and non-ASCII bytes written as backslash octal,
 * stopping at the first zero unit.
 */
#include "engine/script_output.h"

#include <gtest/gtest.h>

#include <climits>

using engine::ScriptOutput;

TEST(ScriptOutput, NumbersAreWrittenAsPrintfWould) {
    // The values straddle each change in digit count and include both int limits; halving before
    // negating keeps -(INT_MIN / 2) in range.
    for (int value : {0,    7,     9,     10,    42,     99,      100, 555,    999,     1000,   4464,
                      9999, 10000, 65535, 99999, 100000, 1234567, -1,  -65536, INT_MAX, INT_MIN}) {
        ScriptOutput out;
        out.AppendBox("\n  (word ", value, 1, -(value / 2), 3);
        char expected[96];
        std::snprintf(expected, sizeof expected, "\n  (word %d %d %d %d", value, 1, -(value / 2), 3);
        EXPECT_EQ(out.View(), expected) << value;
    }
}

TEST(ScriptOutput, TextIsEscapedUtf8UpToItsFirstZero) {
    struct Case {
        std::u16string text;
        std::string written;
    } cases[] = {
        {u"plain text", "plain text"},
        {u"\U0001F600", "\\360\\237\\230\\200"},                          // a surrogate pair
        {std::u16string(1, char16_t(0xD800)) + u"x", "\\357\\277\\275x"}, // a lone surrogate
        {std::u16string(1, char16_t(0xDC00)), "\\357\\277\\275"},
        {u"\x01\x1f\x7f~", "\\001\\037\\177~"},
        {std::u16string(u"ab\0cd", 5), "ab"},
    };
    for (const auto& c : cases) {
        ScriptOutput out;
        out.AppendEscapedText(c.text);
        EXPECT_EQ(out.View(), c.written);
    }
    // Growing past the first block keeps what was written.
    ScriptOutput out;
    std::u16string cyrillic(50000, u'\u0416');
    out.Append("[");
    out.AppendEscapedText(cyrillic);
    // Each U+0416 is two UTF-8 bytes escaped as four characters each, so 50000 × 8 plus the one
    // bracket.
    EXPECT_EQ(out.Size(), 1 + 50000u * 8);
    EXPECT_EQ(out.View().substr(0, 9), "[\\320\\226");
}
