// A project whose second of four work files is cut short: the run fails with
// result 2 and says why, but the script stays well-formed, so the real djvused
// burns it and every other page reads back as from the whole project.
#include "tests/console/quillet_fixture.h"
#include "tests/support/test_books.h"

#include <filesystem>

using namespace consoletest;
using testsupport::RunCommand;

namespace {

// Each page's text as djvused prints it; fails the test when a page is unreadable.
std::vector<std::string> BurnAndReadBack(const testsupport::TempDir& dir, const std::string& name,
                                         const std::string& script) {
    const std::string book = dir / (name + ".djvu"), scriptPath = dir / (name + ".djvu.txt");
    std::filesystem::copy_file(std::string(SAMPLES_DIR) + "/book.djvu", book);
    testsupport::WriteFile(scriptPath, script);
    const auto burn = testsupport::BurnScript(book, scriptPath);
    EXPECT_EQ(burn.exitCode, 0) << burn.err;
    std::vector<std::string> pages;
    for (int page = 1; page <= 4; ++page) {
        const auto read =
            RunCommand({"djvused", book, "-e", "select " + std::to_string(page) + "; print-txt"});
        EXPECT_EQ(read.exitCode, 0) << name << " page " << page << ": " << read.err;
        pages.push_back(read.out);
    }
    return pages;
}

} // namespace

TEST_F(QuilletTest, ACutFileLeavesTheOtherPagesBurnable) {
    std::filesystem::copy(std::string(SAMPLES_DIR) + "/project", dir / "project");
    const auto whole = Quillet({"-p", "1", "project/*.frf"});
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    const std::string second = dir / "project/page0002.frf";
    std::filesystem::resize_file(second, std::filesystem::file_size(second) / 2);

    const auto cut = Quillet({"-p", "1", "project/*.frf"});
    EXPECT_EQ(cut.exitCode, 2);
    EXPECT_NE(cut.err.find("Unexpected End-Of-File"), std::string::npos) << cut.err;
    EXPECT_EQ(SelectedPages(cut.out), (std::vector<int>{1, 2, 3, 4}));

    const auto expected = BurnAndReadBack(dir, "whole", whole.out);
    const auto pages = BurnAndReadBack(dir, "cut", cut.out);
    ASSERT_EQ(pages.size(), 4u);
    for (int page : {0, 2, 3}) {
        EXPECT_NE(pages[page].find("(word"), std::string::npos) << page + 1;
        EXPECT_EQ(pages[page], expected[page]) << page + 1;
    }
}
