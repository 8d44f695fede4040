/*
 * Tests SplitBookText, which cuts the output of one djvused run over a whole book into per-page
 * set-txt blocks, each numbered by the "# page N" comment on its select line. The first two tests
 * check the accepted form and each refused form, including how many pages were already appended
 * when refusal came. The third test builds the OCR text file both ways, from one whole-book run
 * split here and from one run per page. Through the shared head, page-block and tail helpers, it
 * requires the two files to match for ranges, an indirect book, a textless book and a one-page
 * book.
 */
#include "modes/book_text_split.h"

#include "modes/extract_text_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_books.h"

#include <gtest/gtest.h>

namespace modes {
namespace {

using testsupport::RunCommand;
using testsupport::TempDir;

// The second block's quoted text holds "# page 3", which must stay part of the page text rather
// than start a new page; pages[1].text == kPageTwo checks that.
const std::string kPageOne = "set-txt\n(page 0 0 200 100\n (word 1 1 20 20 \"x\"))\n\n.\n";
const std::string kPageTwo = "set-txt\n(page 0 0 200 100\n (line 1 1 20 20 \"a \\\"b\\\" # page 3\"))\n\n.\n";
// The separator line, trailing space included, that stands between the blocks of a whole-book run.
const std::string kSeparator = "# ------------------------- \n";

TEST(SplitBookText, SplitsAtEachPagesSelectLine) {
    std::vector<BookPageText> pages;
    // The leading "select; remove-txt" line alone is valid output with no pages.
    EXPECT_TRUE(SplitBookText("select; remove-txt\n", pages));
    EXPECT_TRUE(pages.empty());

    const std::string output = "select; remove-txt\n" + kSeparator + "select \"p1.djvu\" # page 1\n" +
                               kPageOne + kSeparator +
                               "select \"we\\\"ird # page 7 \\303\\251.djvu\" # page 4\n" + kPageTwo;
    ASSERT_TRUE(SplitBookText(output, pages));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].page, 1);
    EXPECT_EQ(pages[0].text, kPageOne);
    EXPECT_EQ(pages[1].page, 4);
    EXPECT_EQ(pages[1].text, kPageTwo);
}

TEST(SplitBookText, RefusesOutputOfAnotherForm) {
    const std::string head = "select; remove-txt\n";
    const std::string one = kSeparator + "select \"p1.djvu\" # page 1\n" + kPageOne;
    const std::string two = kSeparator + "select \"p2.djvu\" # page 2\n" + kPageTwo;
    struct Case {
        const char* name;
        std::string output;
        // How many pages were appended before the refusal; the vector is not emptied on failure,
        // so "cut short in a page" keeps page 1.
        std::size_t pagesBefore;
    };
    // Order matters: in "pages out of order" page 2 is accepted and page 1 refused, leaving 1
    // entry; "a page twice" likewise keeps the first copy only.
    const Case cases[] = {
        {"nothing", "", 0},
        {"a message instead", "*** Text layer hierarchy is corrupt\n", 0},
        {"a message after the pages", head + one + "*** Text layer hierarchy is corrupt\n", 0},
        {"cut short in a page", head + one + two.substr(0, two.size() - 3), 1},
        {"cut short in a select line", head + one + kSeparator + "select \"p2.djvu\" # pa", 1},
        {"a select line without its page", head + kSeparator + "select \"p1.djvu\"\n" + kPageOne, 0},
        {"pages out of order", head + two + one, 1},
        {"a page twice", head + one + one, 1},
        {"a page that is no set-txt",
         head + kSeparator + "select \"p1.djvu\" # page 1\nprint-pure-txt\n\n.\n", 0},
    };
    for (const Case& c : cases) {
        std::vector<BookPageText> pages;
        EXPECT_FALSE(SplitBookText(c.output, pages)) << c.name;
        EXPECT_EQ(pages.size(), c.pagesBefore) << c.name;
    }
}

// The OCR text file of pages first..last made the described way: one
// `select N; output-txt` run per page, pages with empty output left out.
std::string ExtractPageByPage(const std::string& book, int first, int last) {
    // Page blocks sit between the fixed head and tail, so an empty range gives just head plus
    // tail.
    std::string file(kExtractFileHead);
    for (int page = first; page <= last; ++page) {
        // The per-page reference form: one "select N;output-txt;" run per page number.
        auto run = RunCommand({"djvused", "-e", "select " + std::to_string(page) + ";output-txt;", book});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // A failed run or empty output adds no block, the same rule ExtractInOneRun follows by the
        // split's leaving out textless pages.
        if (run.exitCode == 0 && !run.out.empty()) file += ExtractFilePageBlock(page, run.out);
    }
    return file + std::string(kExtractFileTail);
}

// The same file from one `output-txt` run over the whole book.
std::string ExtractInOneRun(const std::string& book, int first, int last) {
    // No select, so djvused prints every page in one output, with nothing allowed on standard
    // error.
    auto run = RunCommand({"djvused", "-e", "output-txt", book});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::vector<BookPageText> pages;
    EXPECT_TRUE(SplitBookText(run.out, pages)) << run.out.substr(0, 2000);
    std::string file(kExtractFileHead);
    for (const BookPageText& page : pages)
        if (page.page >= first && page.page <= last) file += ExtractFilePageBlock(page.page, page.text);
    return file + std::string(kExtractFileTail);
}

// Counts the occurrences of CRLF followed by "select ", which the test takes as one per page block
// in an extract file.
std::size_t CountPages(const std::string& file) {
    std::size_t count = 0;
    for (std::size_t at = file.find("\r\nselect "); at != std::string::npos;
         at = file.find("\r\nselect ", at + 1))
        ++count;
    return count;
}

TEST(SplitBookText, GivesTheFilesThatOneRunPerPageGives) {
    TempDir dir;
    const std::string book = dir / "mixed.djvu";
    ASSERT_TRUE(testsupport::MakeDjvuBook(book, 7, 1000, 1400));
    // Text is given to pages 1, 2, 3, 5, 6 and 7, covering word lines, escaped line strings,
    // nested column/region/para zones, an empty page, an empty word and char zones; page 4 is
    // never selected.
    testsupport::WriteFile(
        dir / "burn.txt",
        "select 1\nset-txt\n(page 0 0 1000 1400\n"
        " (line 100 1200 900 1250 (word 100 1200 300 1250 \"Words\") (word 400 1200 900 1250 \"inter-\"))\n"
        " (line 100 1100 900 1150 (word 100 1100 600 1150 \"national\")))\n.\n"
        "select 2\nset-txt\n(page 0 0 1000 1400\n"
        " (line 100 1200 900 1250 \"Lines only, \\042quoted\\042 \\\\ caf\\303\\251\")\n"
        " (line 100 1100 900 1150 \"tab\\011and\\012line feed\"))\n.\n"
        "select 3\nset-txt\n(page 0 0 1000 1400\n"
        " (column 0 0 1000 1400 (region 0 0 1000 1400\n"
        "  (para 100 1000 900 1250 (line 100 1200 900 1250 \"first\") (line 100 1100 900 1150 \"para\"))\n"
        "  (para 100 600 900 950 (line 100 900 900 950 (word 100 900 900 950 \"second\"))))))\n.\n"
        "select 5\nset-txt\n(page 0 0 1000 1400 \"\")\n.\n"
        "select 6\nset-txt\n(page 0 0 1000 1400 (line 100 1200 900 1250 (word 100 1200 900 1250 \"six\"))"
        " (line 100 100 900 150 (word 100 100 900 150 \"\")))\n.\n"
        "select 7\nset-txt\n(page 0 0 1000 1400\n (line 100 1200 900 1250 (char 100 1200 150 1250 \"c\")"
        " (char 150 1200 200 1250 \"h\")))\n.\n"
        "save\n");
    auto burn = testsupport::BurnScript(book, dir / "burn.txt");
    ASSERT_EQ(burn.exitCode, 0) << burn.err;

    // The text removed from page 6 after all: a page whose layer was taken away.
    ASSERT_EQ(RunCommand({"djvused", "-e", "select 6;remove-txt;save", book}).exitCode, 0);
    const std::string whole = ExtractPageByPage(book, 1, 7);
    EXPECT_EQ(CountPages(whole), 4u); // 1, 2, 3 and 7; 4 has no layer, 5 an empty one
    EXPECT_EQ(ExtractInOneRun(book, 1, 7), whole);
    // A page range, and one reaching past the book.
    EXPECT_EQ(ExtractInOneRun(book, 2, 4), ExtractPageByPage(book, 2, 4));
    // The one-run side asks for 3..9 and the per-page side stops at 7; the files must still match.
    EXPECT_EQ(ExtractInOneRun(book, 3, 9), ExtractPageByPage(book, 3, 7));

    // The same pages in an indirect book (one file per page).
    std::filesystem::create_directory(dir / "indirect");
    // Splits the bundled book into one file per page plus index.djvu, so the whole-book run's
    // select lines name separate files.
    ASSERT_EQ(RunCommand({"djvmcvt", "-i", book, dir / "indirect", "index.djvu"}).exitCode, 0);
    EXPECT_EQ(ExtractInOneRun(dir / "indirect/index.djvu", 1, 7), whole);

    // A book without any text, and a book of one page.
    const std::string empty = dir / "empty.djvu";
    ASSERT_TRUE(testsupport::MakeDjvuBook(empty, 3));
    EXPECT_EQ(ExtractInOneRun(empty, 1, 3), ExtractPageByPage(empty, 1, 3));
    // A book with no text gives zero blocks, only head and tail.
    EXPECT_EQ(CountPages(ExtractInOneRun(empty, 1, 3)), 0u);
    const std::string single = dir / "single.djvu";
    ASSERT_TRUE(testsupport::MakeDjvuBook(single, 1));
    testsupport::WriteFile(
        dir / "one.txt",
        "select 1\nset-txt\n(page 0 0 1000 1400 (line 1 1 500 50 \"only page\"))\n.\nsave\n");
    ASSERT_EQ(testsupport::BurnScript(single, dir / "one.txt").exitCode, 0);
    EXPECT_EQ(ExtractInOneRun(single, 1, 1), ExtractPageByPage(single, 1, 1));
    EXPECT_EQ(CountPages(ExtractInOneRun(single, 1, 1)), 1u);
}

} // namespace
} // namespace modes
