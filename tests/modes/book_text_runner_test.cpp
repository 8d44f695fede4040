// The one-run extraction through the process runner, as the extract mode runs it:
// the runner's output (standard output and error on one pipe) splits into the
// same page texts as the runner's per-page runs.
#include "modes/book_text_split.h"

#include "tests/support/temp_dir.h"
#include "tests/support/test_books.h"
#include "tools/djvused_commands.h"
#include "tools/process_runner.h"
#include "tools/tool_location.h"

#include <gtest/gtest.h>

namespace modes {
namespace {

// Runs djvused from its located directory through the process runner. A result other than success
// is recorded as a failure tagged with the first argument, but whatever the runner left in output
// is still returned, so the caller's ASSERT decides whether to go on.
std::optional<std::string> RunDjvused(const std::vector<std::string>& arguments) {
    std::optional<std::string> output;
    EXPECT_EQ(tools::RunTool(tools::DjvusedDirectory(), tools::kDjvusedProgram, arguments, output),
              tools::kToolSucceeded)
        << arguments.front();
    return output;
}

TEST(BookTextThroughTheRunner, OneRunSplitsIntoThePerPageOutputs) {
    testsupport::TempDir dir;
    const std::string book = dir / "a book with blanks.djvu";
    ASSERT_TRUE(testsupport::MakeDjvuBook(book, 4));
    // Only pages 1, 3 and 4 get text, so page 2 has no layer; page 3's string carries escaped
    // quotes (\042) for the splitter to pass through untouched.
    testsupport::WriteFile(
        dir / "burn.txt",
        "select 1\nset-txt\n(page 0 0 1000 1400 (line 1 1 500 50 (word 1 1 200 50 \"one\")))\n.\n"
        "select 3\nset-txt\n(page 0 0 1000 1400 (line 1 1 500 50 \"three \\042x\\042\"))\n.\n"
        "select 4\nset-txt\n(page 0 0 1000 1400 (line 1 1 500 50 \"four\"))\n.\nsave\n");
    ASSERT_EQ(testsupport::BurnScript(book, dir / "burn.txt").exitCode, 0);

    // One run over the whole book, whose combined output must split cleanly before any page is
    // compared.
    auto whole = RunDjvused(tools::DjvusedBookTextArguments(book));
    ASSERT_TRUE(whole);
    std::vector<BookPageText> pages;
    ASSERT_TRUE(SplitBookText(*whole, pages)) << *whole;
    std::vector<BookPageText> expected;
    for (int page = 1; page <= 4; ++page) {
        auto text = RunDjvused(tools::DjvusedPageTextArguments(page, book));
        ASSERT_TRUE(text);
        // A page whose own run prints nothing has no layer and is left out, so expected lines up
        // index by index with what the split returns.
        if (!text->empty()) expected.push_back({page, *text});
    }
    // Three on both sides: pages 1, 3 and 4, with the layerless page 2 absent from each.
    ASSERT_EQ(pages.size(), 3u);
    ASSERT_EQ(expected.size(), 3u);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].page, expected[i].page);
        EXPECT_EQ(pages[i].text, expected[i].text);
    }
}

} // namespace
} // namespace modes
