/*
 * Builds real DjVu books for the tests in two steps: MakeDjvuBook creates blank pages, and then a
 * djvused script of set-txt blocks, one per page with text, is burned in. Block frames one page's
 * expression. Burn appends save and runs the script, and each book maker returns false if either
 * step fails. BookText reads the hidden text back with one djvused output-txt run.
 */
#include "tests/modes/text_layer_books.h"

#include "tests/support/temp_dir.h"
#include "tests/support/test_books.h"

#include <gtest/gtest.h>

namespace testbooks {
namespace {

// Burns "select N / set-txt / expression / ." blocks for every page with text.
bool Burn(const std::string& book, const std::string& blocks) {
    // The script file exists only for the length of the burn.
    testsupport::TempDir dir;
    // The trailing save writes the set-txt changes into the book; without it djvused would not
    // store them.
    testsupport::WriteFile(dir / "burn.txt", blocks + "save\n");
    const auto result = testsupport::BurnScript(book, dir / "burn.txt");
    // A failed burn both fails the current test with djvused's error output and returns false, so
    // callers can stop.
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return result.exitCode == 0;
}

std::string Block(int page, const std::string& expression) {
    // For example, Block(2, "(page …)") gives "select 2\nset-txt\n(page …)\n.\n"; the lone dot
    // ends set-txt's input.
    return "select " + std::to_string(page) + "\nset-txt\n" + expression + "\n.\n";
}

} // namespace

std::string MixedPageScript(int page) {
    // Page 4 falls to the default case and gets an empty string, which MakeMixedBook takes as "no
    // text". Page 1 mixes non-ASCII letters, escaped quotes and the characters & < >, and page 6
    // starts its line at x = -5.
    switch (page) {
    case 1:
        return "(page 0 0 1000 1400 (line 100 1200 900 1250 (word 100 1200 300 1250 \"Привет\")"
               " (word 320 1200 600 1250 \"\\042quoted\\042\") (word 620 1200 900 1250 \"a&b<c>\")))";
    case 2:
        return "(page 0 0 1000 1400 (line 100 1200 900 1250 \"lines only\") (line 100 1100 900 1150 "
               "\"second\"))";
    case 3:
        return "(page 0 0 1000 1400 (column 0 0 500 1400 (region 0 0 500 1400 (para 0 700 500 1400"
               " (line 10 1200 490 1250 (word 10 1200 200 1250 \"in\") (word 210 1200 490 1250 \"column\"))"
               " (line 10 1100 490 1150 \"para line\")))) (column 500 0 1000 1400 (region 500 0 1000 1400"
               " (para 500 0 1000 1400 (line 510 1200 990 1250 \"right\")))))";
    case 5:
        return "(page 0 0 1000 1400"
               " (line 100 1300 900 1350 (word 100 1300 300 1350 \"the\") (word 320 1300 900 1350 "
               "\"inter-\"))"
               " (line 100 1200 900 1250 (word 100 1200 500 1250 \"international\") (word 520 1200 600 1250 "
               "\"law\")"
               " (word 620 1200 900 1250 \"inter-\"))"
               " (line 100 1100 900 1150 (word 100 1100 500 1150 \"national\") (word 520 1100 900 1150 "
               "\"treaty\"))"
               " (line 100 1000 900 1050 (word 100 1000 500 1050 \"abc\") (word 520 1000 600 1050 \"-\"))"
               " (line 100 900 900 950 (word 100 900 500 950 \"def\")))";
    case 6:
        return "(page 0 0 1000 1400 (line -5 1200 900 1250 (word -5 1200 300 1250 \"negative\")))";
    default:
        return {};
    }
}

bool MakeMixedBook(const std::string& path) {
    if (!testsupport::MakeDjvuBook(path, kMixedPages)) return false;
    std::string blocks;
    for (int page = 1; page <= kMixedPages; ++page)
        if (!MixedPageScript(page).empty()) blocks += Block(page, MixedPageScript(page));
    return Burn(path, blocks);
}

bool MakeLinedBook(const std::string& path, int pages) {
    if (!testsupport::MakeDjvuBook(path, pages, 200, 200, 100)) return false;
    std::string blocks;
    for (int page = 1; page <= pages; ++page)
        blocks += Block(page, "(page 0 0 200 200 (line 10 10 190 40 \"page " + std::to_string(page) + "\"))");
    return Burn(path, blocks);
}

std::string BookText(const std::string& book) {
    // Only standard output is returned. The exit code and error text are dropped, so a failed run
    // yields empty or partial text.
    return testsupport::RunCommand({"djvused", book, "-e", "output-txt"}).out;
}

} // namespace testbooks
