/*
 * Checks that SplitCommandLine breaks a text into arguments by the Windows runtime's quoting and
 * backslash rules, and that QuoteArgument makes text which SplitCommandLine turns back into the
 * very same single argument. It also checks that the djvused argument builders put each path
 * through that quoting. This round trip lets a path with spaces, quotes, trailing backslashes or
 * shell characters reach djvused as one argument.
 */
#include "command_line.h"
#include "djvused_commands.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

TEST(SplitCommandLine, FollowsTheWindowsRuntimeRules) {
    struct Case {
        const char* text;
        Args expected;
    };
    // Backslashes count only before a quote. In the text a\\"b c" the two backslashes halve to one
    // and the quote opens a run, so the space stays inside and the result is one argument, a\b c.
    // With three backslashes, the odd one escapes the quote instead.
    const Case cases[] = {
        {"", {}},
        {"  \t ", {}},
        {"a b\tc", {"a", "b", "c"}},
        {"-e n \"/books/my book.djvu\"", {"-e", "n", "/books/my book.djvu"}},
        {"\"\"", {""}},
        {"a \"\" b", {"a", "", "b"}},
        {"ab\"c d\"ef", {"abc def"}},
        {"a\\b c\\\\d", {"a\\b", "c\\\\d"}}, // backslashes not before a quote are literal
        {"a\\\"b", {"a\"b"}},                // odd run: literal quote
        {"a\\\\\"b c\"", {"a\\b c"}},        // even run: half the backslashes, quote toggles
        {"a\\\\\\\"b", {"a\\\"b"}},          // three backslashes and a quote
        {"\"a\"\"b\"", {"a\"b"}},            // two quotes inside a quoted run
        {"\"unclosed arg", {"unclosed arg"}},
        {"-e \"select;remove-txt;save\" \"x\"", {"-e", "select;remove-txt;save", "x"}},
    };
    for (const auto& c : cases) EXPECT_EQ(tools::SplitCommandLine(c.text), c.expected) << c.text;
}

TEST(QuoteArgument, EveryPathComesBackAsOneArgument) {
    const char* paths[] = {
        "/plain/path.djvu",
        "/with space/and\ttab.djvu",
        "/q\"uote/\"\"double\".djvu",
        "/back\\slash\\",
        "/back\\\\\"mixed\\\"",
        "/shell $(touch pwned); `id` | & > <.djvu",
        "",
        "-starts-with-dash",
    };
    // Each path is also checked twice after -f, so the quoting must keep neighbouring arguments
    // apart. The empty path must come back as one empty argument rather than vanish.
    for (const char* path : paths) {
        EXPECT_EQ(tools::SplitCommandLine(tools::QuoteArgument(path)), Args{path}) << path;
        EXPECT_EQ(
            tools::SplitCommandLine("-f " + tools::QuoteArgument(path) + " " + tools::QuoteArgument(path)),
            (Args{"-f", path, path}));
    }
    // Paths that Windows allows keep the plain quoted form: "path".
    EXPECT_EQ(tools::QuoteArgument("/books/a b.djvu"), "\"/books/a b.djvu\"");
}

// The builders return one string rather than a list, so every path is wrapped by QuoteArgument. A
// script holding spaces or semicolons is quoted too, while one-word scripts such as n and
// output-txt are not.
TEST(DjvusedCommands, ArgumentTexts) {
    EXPECT_EQ(tools::DjvusedPageCountArguments("/b/x.djvu"), "-e n \"/b/x.djvu\"");
    EXPECT_EQ(tools::DjvusedScriptArguments("/s.txt", "/b/x.djvu"), "-f \"/s.txt\" \"/b/x.djvu\"");
    EXPECT_EQ(tools::DjvusedPageTextArguments(7, "/b/x.djvu"), "-e \"select 7;output-txt;\" \"/b/x.djvu\"");
    EXPECT_EQ(tools::DjvusedBookTextArguments("/b/x.djvu"), "-e output-txt \"/b/x.djvu\"");
    EXPECT_EQ(tools::DjvusedRemoveTextArguments("/b/x.djvu"), "-e \"select;remove-txt;save\" \"/b/x.djvu\"");
}

} // namespace
