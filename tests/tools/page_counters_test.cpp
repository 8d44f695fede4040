/*
 * Checks how page counts are read. ParsePageCount takes the leading integer of a tool's output,
 * and GetDjvupages and GetPdfpages count the pages of real files whose names hold quotes and shell
 * characters. On success these return 1, set the count and clear the output. On failure they
 * return kToolFailed, leave the count as it was and hand over the tool's output for the message.
 */
#include "tests/support/pdf_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_books.h"
#include "tools/page_counters.h"
#include "tools/process_runner.h"

#include <gtest/gtest.h>

namespace {

using testsupport::TempDir;

TEST(ParsePageCount, ReadsTheLeadingNumberLikeAtoi) {
    struct Case {
        const char* text;
        int count;
    };
    // Leading whitespace and one sign are accepted, and anything before the digits gives 0. A
    // value past the int range comes back as 2147483647 instead of wrapping.
    const Case cases[] = {
        {"12\n", 12}, {"  \t\n300 pages", 300}, {"+7", 7},  {"-3", -3},
        {"", 0},      {"no digits", 0},         {"x12", 0}, {"99999999999999999999", 2147483647},
    };
    for (const auto& c : cases) EXPECT_EQ(tools::ParsePageCount(c.text), c.count) << c.text;
}

TEST(GetDjvupages, CountsPagesOfRealBooks) {
    TempDir dir;
    for (int pages : {1, 12, 300}) {
        // A name that a shell would take apart: it must reach djvused whole.
        const std::string book = dir / ("book \"" + std::to_string(pages) + "\" $(x); `y`.djvu");
        ASSERT_TRUE(testsupport::MakeDjvuBook(book, pages, 64, 64, 100));
        int count = -1;
        // The output starts as stale, so a success must reset it to no value rather than leave it
        // alone.
        std::optional<std::string> output = "stale";
        EXPECT_EQ(tools::GetDjvupages(book, count, output), 1);
        EXPECT_EQ(count, pages);
        EXPECT_FALSE(output.has_value());
    }
}

TEST(GetDjvupages, FailureLeavesTheCountAndHandsOverTheMessage) {
    TempDir dir;
    const std::string notBook = dir / "not a book.djvu";
    testsupport::WriteFile(notBook, "plain text");
    int count = 77;
    std::optional<std::string> output;
    // The count starts at 77 so the test can see that a failure leaves it untouched.
    EXPECT_EQ(tools::GetDjvupages(notBook, count, output), tools::kToolFailed);
    EXPECT_EQ(count, 77);
    ASSERT_TRUE(output.has_value());
    EXPECT_NE(output->find("Failed to open document"), std::string::npos) << *output;
}

TEST(GetPdfpages, CountsPagesOfPdfFiles) {
    TempDir dir;
    for (int pages : {1, 12, 300}) {
        const std::string pdf = dir / ("scan \"" + std::to_string(pages) + "\"; $HOME.pdf");
        testsupport::WriteFile(pdf, testsupport::MakePdf(pages));
        int count = -1;
        std::optional<std::string> output;
        EXPECT_EQ(tools::GetPdfpages(pdf, count, output), 1);
        EXPECT_EQ(count, pages);
        EXPECT_FALSE(output.has_value());
    }

    const std::string broken = dir / "broken.pdf";
    testsupport::WriteFile(broken, "%PDF-1.4\nnothing else");
    int count = 5;
    std::optional<std::string> output;
    EXPECT_EQ(tools::GetPdfpages(broken, count, output), tools::kToolFailed);
    EXPECT_EQ(count, 5);
    EXPECT_NE(output.value_or("").find("broken.pdf"), std::string::npos);
}

} // namespace
