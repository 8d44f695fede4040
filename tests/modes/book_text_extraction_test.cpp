// A book's OCR text file written from one djvused run over the whole book holds
// exactly the bytes that one run per page gives, for every shape of text; the
// per-page runs take over whenever the one run cannot stand for them.
#include "modes/book_text_extraction.h"

#include "tests/modes/text_layer_books.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_books.h"
#include "tools/process_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace modes {
namespace {

using testsupport::TempDir;

// Holds everything one WriteBookTextFile call reports: its return code, the way it ended up using
// (it may fall back from the way asked for), the exact bytes written and the pages it could not
// read.
struct Extracted {
    int result = 0;
    ExtractWay used = ExtractWay::OneRun;
    std::string text;
    BookTextProblems problems;
};

// Writes into a file in its own temporary folder and reads the bytes back before that folder goes
// out of scope; if the file cannot be opened the failed expectation is recorded and a default
// Extracted comes back.
Extracted Extract(const DjvusedRun& run, const std::string& book, int first, int last, ExtractWay way,
                  std::size_t oneRunLimit = kBookTextOutputLimit) {
    TempDir dir;
    Extracted e;
    std::FILE* file = std::fopen((dir / "out.txt").c_str(), "wb");
    EXPECT_NE(file, nullptr);
    if (!file) return e;
    // used and problems are passed as out-pointers, so a caller that asked for OneRun can see
    // whether the function fell back to PerPage.
    e.result = WriteBookTextFile(run, book, first, last, file, way, &e.used, oneRunLimit, &e.problems);
    // The file is closed before it is read back, so every buffered byte is on disk.
    std::fclose(file);
    e.text = testsupport::ReadFile(dir / "out.txt");
    return e;
}

// The file as the layout describes it, built from djvused's own per-page output.
std::string ExpectedFile(const std::string& book, int first, int last) {
    // Lines end in CRLF, and a page whose djvused text is empty gets no block at all. For example,
    // pages 2 to 4 with an empty page 3 give the header, blocks for 2 and 4, then the save line.
    std::string text = "select; remove-txt\r\n";
    for (int page = first; page <= last; ++page) {
        const std::string pageText = testsupport::PageText(book, page);
        if (!pageText.empty())
            text += "# -------------------------------------\r\nselect " + std::to_string(page) + "\r\n" +
                    pageText;
    }
    return text + "save\r\n";
}

class BookTextExtraction : public ::testing::Test {
  protected:
    // The books are built once for the whole suite into a heap TempDir, which TearDownTestSuite
    // deletes. NoBook is a short text file that opens like a DjVu file but holds no book.
    static void SetUpTestSuite() {
        books = new TempDir;
        ASSERT_TRUE(testbooks::MakeMixedBook(Mixed()));
        ASSERT_TRUE(testbooks::MakeLinedBook(Single(), 1));
        ASSERT_TRUE(testsupport::MakeDjvuBook(Bare(), 2));
        testsupport::WriteFile(NoBook(), "AT&TFORM, but not really\n");
    }
    static void TearDownTestSuite() { delete books; }
    static std::string Mixed() { return *books / "mixed book.djvu"; }
    static std::string Single() { return *books / "single.djvu"; }
    static std::string Bare() { return *books / "bare.djvu"; }
    static std::string NoBook() { return *books / "no book.djvu"; }
    static TempDir* books;
};
TempDir* BookTextExtraction::books = nullptr;

TEST_F(BookTextExtraction, OneRunWritesTheBytesOfThePerPageRuns) {
    struct Case {
        const char* what;
        std::string book;
        // lastExisting is the last page the output should reach once last is clamped to the book's
        // length; it is 0 for the reversed range, so ExpectedFile's loop runs zero times.
        int first, last, lastExisting;
        // Every case leaves this at its default: on these books the single run must succeed
        // without falling back.
        ExtractWay used = ExtractWay::OneRun;
    };
    const Case cases[] = {
        {"every page of every shape, one without text", Mixed(), 1, INT_MAX, testbooks::kMixedPages},
        {"a page range inside the book", Mixed(), 2, 4, 4},
        {"a range beyond the last page", Mixed(), 5, 99, testbooks::kMixedPages},
        {"a range from page 0", Mixed(), 0, 2, 2},
        {"a reversed range reads nothing", Mixed(), 5, 2, 0},
        {"a single-page book", Single(), 1, INT_MAX, 1},
        {"a book without text", Bare(), 1, INT_MAX, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Extracted one = Extract(RunDjvusedHere, c.book, c.first, c.last, ExtractWay::OneRun);
        const Extracted perPage = Extract(RunDjvusedHere, c.book, c.first, c.last, ExtractWay::PerPage);
        EXPECT_EQ(one.result, kBookTextWritten);
        EXPECT_EQ(one.used, c.used);
        EXPECT_EQ(perPage.result, kBookTextWritten);
        EXPECT_EQ(perPage.used, ExtractWay::PerPage);
        EXPECT_EQ(one.text, perPage.text);
        // Page 0 is not a page, so a range from 0 is expected to start at 1. The reversed case {5,
        // 2} expects just "select; remove-txt\r\nsave\r\n".
        EXPECT_EQ(one.text, ExpectedFile(c.book, std::max(c.first, 1), c.lastExisting));
        EXPECT_TRUE(one.problems.unreadPages.empty());
        EXPECT_TRUE(perPage.problems.unreadPages.empty());
    }
}

TEST_F(BookTextExtraction, AFileThatIsNoBookIsUnreadableWithDjvusedsReason) {
    for (ExtractWay way : {ExtractWay::OneRun, ExtractWay::PerPage}) {
        const Extracted e = Extract(RunDjvusedHere, NoBook(), 1, INT_MAX, way);
        EXPECT_EQ(e.result, kBookTextUnreadable);
        EXPECT_FALSE(e.problems.reason.empty());
        // The reason is expected to carry djvused's message without its three-asterisk marker.
        EXPECT_EQ(e.problems.reason.find("***"), std::string::npos) << e.problems.reason;
    }
}

TEST_F(BookTextExtraction, PerPageRunsTakeOverWhenTheOneRunCannotStandForThem) {
    const std::string whole = testbooks::BookText(Mixed());
    const std::string expected = ExpectedFile(Mixed(), 1, testbooks::kMixedPages);
    // Output cut exactly between two pages looks whole; reaching the limit is what tells.
    const std::size_t betweenPages = whole.find("\n# ", whole.find("# page 3")) + 1;
    // Guards that the boundary lies before the end of the text, so the limit really cuts
    // something.
    ASSERT_LT(betweenPages, whole.size());
    const Extracted cut = Extract(RunDjvusedHere, Mixed(), 1, INT_MAX, ExtractWay::OneRun, betweenPages);
    EXPECT_EQ(cut.used, ExtractWay::PerPage);
    EXPECT_EQ(cut.text, expected);

    // Only the call whose second argument is output-txt is failed, with djvused-style error
    // output; every other call reaches the real djvused. The result must still equal the per-page
    // file.
    const DjvusedRun failingWholeBook = [](const std::vector<std::string>& arguments, std::size_t limit,
                                           std::optional<std::string>& output, bool* cut) {
        if (arguments.size() > 1 && arguments[1] == "output-txt") {
            output = "*** something went wrong\n";
            return tools::kToolFailed;
        }
        return RunDjvusedHere(arguments, limit, output, cut);
    };
    const Extracted failed = Extract(failingWholeBook, Mixed(), 1, INT_MAX, ExtractWay::OneRun);
    EXPECT_EQ(failed.used, ExtractWay::PerPage);
    EXPECT_EQ(failed.text, expected);
}

TEST(BookTextExtractionOfABrokenPage, LeavesOutThePageWhoseTextCannotBeRead) {
    TempDir dir;
    const std::string book = dir / "broken.djvu";
    ASSERT_TRUE(testsupport::MakeDjvuBook(book, 3));
    // A zero-width line is accepted, but the page's text can then no longer be read,
    // which also fails the run over the whole book.
    testsupport::WriteFile(dir / "burn.txt",
                           "select 1\nset-txt\n(page 0 0 1000 1400 (line 1 10 50 60 \"one\"))\n.\n"
                           "select 2\nset-txt\n(page 0 0 1000 1400 (line 10 10 10 60 \"bad\"))\n.\n"
                           "select 3\nset-txt\n(page 0 0 1000 1400 (line 1 10 50 60 \"three\"))\n.\nsave\n");
    // The burn itself succeeds; the damage shows only when the text is read back.
    ASSERT_EQ(testsupport::BurnScript(book, dir / "burn.txt").exitCode, 0);
    const Extracted e = Extract(RunDjvusedHere, book, 1, INT_MAX, ExtractWay::OneRun);
    EXPECT_EQ(e.result, kBookTextWritten);
    // The whole-book run fails on page 2, so the pages are read separately; page 2 is dropped with
    // its separator and named in unreadPages.
    EXPECT_EQ(e.used, ExtractWay::PerPage);
    EXPECT_EQ(e.text, "select; remove-txt\r\n"
                      "# -------------------------------------\r\nselect 1\r\n" +
                          testsupport::PageText(book, 1) +
                          "# -------------------------------------\r\nselect 3\r\n" +
                          testsupport::PageText(book, 3) + "save\r\n");
    EXPECT_EQ(e.problems.unreadPages, std::vector<int>{2});
    EXPECT_NE(e.problems.reason.find("Text layer hierarchy is corrupt"), std::string::npos)
        << e.problems.reason;
}

// A book of `pages` copies of one page, each with the line "page N", except the
// damaged pages, whose text can no longer be read.
void MakeBookWithDamagedPages(const std::string& book, int pages, const std::vector<int>& damaged,
                              const std::string& firstPageText = "") {
    // One 200x200 page is made, and djvm -c bundles `pages` copies of it into `book`.
    TempDir scratch;
    ASSERT_TRUE(testsupport::MakeDjvuBook(scratch / "one.djvu", 1, 200, 200, 100));
    std::vector<std::string> djvm = {"djvm", "-c", book};
    for (int p = 0; p < pages; ++p) djvm.push_back(scratch / "one.djvu");
    ASSERT_EQ(testsupport::RunCommand(djvm).exitCode, 0);
    std::string script;
    for (int p = 1; p <= pages; ++p) {
        const bool bad = std::find(damaged.begin(), damaged.end(), p) != damaged.end();
        // Unless replaced, the line's content is the quoted string "page N". A replacement is
        // inserted as it stands, so it must already be valid line content, such as a run of word
        // elements.
        std::string text =
            p == 1 && !firstPageText.empty() ? firstPageText : "\"page " + std::to_string(p) + "\"";
        // A damaged page's line spans x 10 to 10, which has zero width; a good page's line spans
        // 10 to 190.
        script += "select " + std::to_string(p) + "\nset-txt\n(page 0 0 200 200 (line " +
                  (bad ? "10 10 10 40 " : "10 10 190 40 ") + text + "))\n.\n";
    }
    testsupport::WriteFile(scratch / "burn.txt", script + "save\n");
    const auto burned = testsupport::BurnScript(book, scratch / "burn.txt");
    ASSERT_EQ(burned.exitCode, 0) << burned.err;
}

TEST(BookTextExtractionOfDamagedPages, FindsThemInAFewRunsAndKeepsEveryOtherPageWhole) {
    struct Case {
        const char* what;
        int pages;
        std::vector<int> damaged;
        int mostRuns; // the whole-book run, the count, and the halving
    };
    const Case cases[] = {
        {"the first page", 32, {1}, 2 + 2 * 5 + 1},
        {"the last page", 32, {32}, 2 + 2 * 5 + 1},
        {"two neighbours", 32, {15, 16}, 2 + 2 * 2 * 5 + 1},
        {"pages far apart", 32, {3, 30}, 2 + 2 * 2 * 5 + 1},
        {"every page", 4, {1, 2, 3, 4}, 2 + 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string book = dir / "book.djvu";
        MakeBookWithDamagedPages(book, c.pages, c.damaged);
        int runs = 0;
        // Counts every djvused call and passes it on to the real runner unchanged.
        const DjvusedRun counted = [&runs](const std::vector<std::string>& arguments, std::size_t limit,
                                           std::optional<std::string>& output, bool* cut) {
            ++runs;
            return RunDjvusedHere(arguments, limit, output, cut);
        };
        const Extracted e = Extract(counted, book, 1, INT_MAX, ExtractWay::OneRun);
        EXPECT_EQ(e.result, kBookTextWritten);
        EXPECT_EQ(e.problems.unreadPages, c.damaged);
        // This is an upper bound only; needing fewer runs also passes.
        EXPECT_LE(runs, c.mostRuns);
        std::string expected = "select; remove-txt\r\n";
        // Every damaged page is missing from the expected file entirely, separator included; the
        // other pages keep their full text.
        for (int p = 1; p <= c.pages; ++p)
            if (std::find(c.damaged.begin(), c.damaged.end(), p) == c.damaged.end())
                expected += "# -------------------------------------\r\nselect " + std::to_string(p) +
                            "\r\n" + testsupport::PageText(book, p);
        EXPECT_EQ(e.text, expected + "save\r\n");
    }
}

TEST(BookTextExtractionOfDamagedPages, APageLongerThanTheLimitIsNamedNeverCut) {
    TempDir dir;
    const std::string book = dir / "book.djvu";
    // 7,000 words on page 1 print more than the runner keeps by default (200,000
    // bytes); page 3 makes the whole-book run fail, so pages are read in ranges.
    std::string words;
    for (int i = 0; i < 7000; ++i) words += "(word 10 10 190 40 \"word" + std::to_string(i) + "\") ";
    MakeBookWithDamagedPages(book, 4, {3}, words);
    const std::string pageOne = testsupport::PageText(book, 1);
    // Makes sure page 1 really exceeds the runner's default limit, so a pass shows that a raised
    // limit was used.
    ASSERT_GT(pageOne.size(), tools::kToolOutputLimit);

    const Extracted whole = Extract(RunDjvusedHere, book, 1, INT_MAX, ExtractWay::OneRun);
    EXPECT_EQ(whole.result, kBookTextWritten);
    EXPECT_EQ(whole.problems.unreadPages, std::vector<int>{3});
    EXPECT_NE(whole.text.find(pageOne), std::string::npos);

    // Where even the raised limit is reached, the page is left out and named.
    const DjvusedRun small = [](const std::vector<std::string>& arguments, std::size_t,
                                std::optional<std::string>& output,
                                bool* cut) { return RunDjvusedHere(arguments, 100000, output, cut); };
    const Extracted cut = Extract(small, book, 1, INT_MAX, ExtractWay::OneRun);
    EXPECT_EQ(cut.result, kBookTextWritten);
    EXPECT_EQ(cut.problems.unreadPages, (std::vector<int>{1, 3}));
    // The absence of "word1" shows that nothing of page 1 was written; it is named rather than
    // cut.
    EXPECT_EQ(cut.text.find("\"word1\""), std::string::npos);
    // The other good pages are still written after the failure.
    EXPECT_NE(cut.text.find("\"page 4\""), std::string::npos);
}

TEST(PageListText, JoinsRunsOfPages) {
    // Consecutive pages join into "a-b" runs separated by ", ", and an empty list gives an empty
    // string.
    EXPECT_EQ(PageListText({}), "");
    EXPECT_EQ(PageListText({3}), "3");
    EXPECT_EQ(PageListText({1, 2, 3, 5, 7, 8}), "1-3, 5, 7-8");
}

TEST_F(BookTextExtraction, AMissingDjvusedStopsBeforeTheSaveLine) {
    TempDir empty;
    const DjvusedRun missing = [&empty](const std::vector<std::string>& arguments, std::size_t limit,
                                        std::optional<std::string>& output, bool* cut) {
        // Points RunTool at an empty folder, so no djvused can be found there.
        return tools::RunTool(empty.Path().string() + "/", "djvused", arguments, output, limit, cut);
    };
    for (ExtractWay way : {ExtractWay::OneRun, ExtractWay::PerPage}) {
        const Extracted e = Extract(missing, Mixed(), 1, INT_MAX, way);
        EXPECT_EQ(e.result, kBookTextToolMissing);
        // Only the header is written before the first run; no page block follows, and no save
        // line.
        EXPECT_EQ(e.text, "select; remove-txt\r\n");
    }
}

TEST_F(BookTextExtraction, TheFileBurnedBackGivesTheSameText) {
    TempDir dir;
    const std::string copy = dir / "copy.djvu";
    std::filesystem::copy_file(Mixed(), copy);
    const Extracted e = Extract(RunDjvusedHere, Mixed(), 1, INT_MAX, ExtractWay::OneRun);
    testsupport::WriteFile(dir / "text.txt", e.text);
    // Strips the copy's text layer. The next line checks that no set-txt remains, so the
    // comparison below tests only the burned file.
    ASSERT_EQ(testsupport::RunCommand({"djvused", copy, "-e", "select; remove-txt; save"}).exitCode, 0);
    ASSERT_EQ(testbooks::BookText(copy).find("set-txt"), std::string::npos);
    const auto burned = testsupport::BurnScript(copy, dir / "text.txt");
    ASSERT_EQ(burned.exitCode, 0) << burned.err;
    const std::string original = testbooks::BookText(Mixed());
    const std::string back = testbooks::BookText(copy);
    // The extracted file, burned onto the stripped copy, must restore text identical to the source
    // book.
    EXPECT_EQ(back, original);
}

} // namespace
} // namespace modes
