// What quillet offers beyond its classic command line: --help, --version, work
// files as the shell expands a wildcard, and plain UTF-8 text (-u) that burns
// to the same text layer as the escaped script.
#include "tests/console/quillet_fixture.h"
#include "tests/support/test_books.h"

#include <filesystem>
#include <regex>

using namespace consoletest;
using testsupport::RunCommand;

namespace {

// A page whose text layer the real djvused prints, after burning the script
// into a copy of the sample book.
std::vector<std::string> BurnAndPrint(const testsupport::TempDir& dir, const std::string& name,
                                      const std::string& script) {
    const std::string book = dir / (name + ".djvu"), scriptPath = dir / (name + ".djvu.txt");
    std::filesystem::copy_file(std::string(SAMPLES_DIR) + "/book.djvu", book);
    testsupport::WriteFile(scriptPath, script);
    const auto burn = testsupport::BurnScript(book, scriptPath);
    EXPECT_EQ(burn.exitCode, 0) << name << ": " << burn.err;
    std::vector<std::string> pages;
    for (int page = 1; page <= 4; ++page)
        pages.push_back(
            RunCommand({"djvused", book, "-e", "select " + std::to_string(page) + "; print-txt"}).out);
    return pages;
}

} // namespace

TEST_F(QuilletTest, ConveniencesOfTheCommandLine) {
    Page("c.frf");
    Page("a.frf");
    Page("b.frf");
    BrokenPage("broken.frf");
    testsupport::WriteFile(dir / "pages.lst", "a.frf\n");
    const std::string usage = Quillet({}).out;
    ASSERT_TRUE(usage.starts_with("\nQuillet to produce OCR-ed DjVu files, version 1.14 r4 beta\n")) << usage;

    enum class Out { kUsage, kHelp, kVersion, kScript };
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        Out out;
        std::string err;                  // exactly; a text ending in a blank: how it begins
        std::vector<std::string> order{}; // files whose text the script holds, in order
        std::vector<int> pages{};         // pages the script selects
    } cases[] = {
        {{"--help"}, 0, Out::kHelp, ""},
        {{"-p", "1", "a.frf", "--help"}, 0, Out::kHelp, ""},
        {{"--version"}, 0, Out::kVersion, ""},
        {{"--frobnicate", "-p", "1", "a.frf"}, 1, Out::kUsage, "quillet: unknown option --frobnicate\n"},
        {{"--"}, 1, Out::kUsage, "quillet: unknown option --\n"},
        // Given one by one (as the shell expands project/*.frf): in their order.
        {{"-p", "3", "c.frf", "a.frf", "b.frf"}, 0, Out::kScript, "", {"c.frf", "a.frf", "b.frf"}, {3, 4, 5}},
        {{"b.frf", "-p4", "a.frf"}, 0, Out::kScript, "", {"b.frf", "a.frf"}, {4, 5}},
        {{"-g", "-t", "-q", "b.frf", "a.frf"}, 0, Out::kScript, "", {}, {}},
        // A damaged one among them is named before what is wrong with it.
        {{"-p", "1", "a.frf", "broken.frf", "b.frf"},
         2,
         Out::kScript,
         "\n** File \"broken.frf\"...\nUnexpected End-Of-File ",
         {"a.frf", "b.frf"},
         {1, 2, 3}},
        {{"-p", "1", "@pages.lst", "b.frf"},
         1,
         Out::kUsage,
         "quillet: the list file @pages.lst cannot be combined with further inputs\n"},
        // A name that is no file keeps the classic meaning: a second input is refused.
        {{"-p", "1", "a.frf", "missing.frf"}, 1, Out::kUsage, ""},
        {{"-p", "1", "a.frf", "*.frf"}, 1, Out::kUsage, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const auto r = Quillet(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        if (c.err.ends_with(' '))
            EXPECT_TRUE(r.err.starts_with(c.err)) << r.err;
        else
            EXPECT_EQ(r.err, c.err);
        switch (c.out) {
        case Out::kUsage:
            EXPECT_EQ(r.out, usage);
            break;
        case Out::kHelp:
            EXPECT_TRUE(r.out.starts_with(usage)) << r.out;
            EXPECT_NE(r.out.find("  -u "), std::string::npos) << r.out;
            break;
        case Out::kVersion:
            EXPECT_TRUE(r.out.starts_with("quillet 1.14 r4\nCopyright ")) << r.out;
            EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 2);
            break;
        case Out::kScript: {
            std::size_t at = 0;
            for (const auto& name : c.order) {
                at = r.out.find("\"" + name.substr(0, name.size() - 4), at);
                EXPECT_NE(at, std::string::npos) << name << " in\n" << r.out;
            }
            EXPECT_EQ(SelectedPages(r.out), c.pages);
            EXPECT_EQ(r.out.ends_with("\nsave\n"), !c.pages.empty());
            break;
        }
        }
    }
}

TEST_F(QuilletTest, PlainUtf8ScriptBurnsToTheSameTextLayer) {
    std::filesystem::copy(std::string(SAMPLES_DIR) + "/project", dir / "project");
    // Pages 2 and 4 hold Russian text; page 3 is replaced by one with the
    // characters that stay escaped (quotes, backslashes, line feeds) and those
    // that do not (parentheses, letters outside the basic plane).
    testsupport::FrfPageSpec page;
    page.frames.push_back(testsupport::FrfTextFrameSpec{
        {testsupport::FrfTextBlock({u"\u0416(x)\"y\\ \u00E9t\u00E9\n.\nz \U0001F600"})}});
    testsupport::BuildFrf(page).Save(dir / "project/page0003.frf");

    const auto escaped = Quillet({"-p", "1", "project/*.frf"});
    const auto plain = Quillet({"-u", "-p", "1", "project/*.frf"});
    ASSERT_EQ(escaped.exitCode, 0) << escaped.err;
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_FALSE(std::regex_search(plain.out, std::regex(R"(\\[23][0-7][0-7])"))) << plain.out;
    EXPECT_NE(plain.out.find("\"\u0416(x)\\042y\\134\")"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("\"\u00E9t\u00E9\\012.\\012z\")"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("\"\U0001F600\")"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("\u0441"), std::string::npos); // Russian text as itself

    const auto expected = BurnAndPrint(dir, "escaped", escaped.out);
    EXPECT_NE(expected[2].find("(word"), std::string::npos) << expected[2];
    EXPECT_EQ(BurnAndPrint(dir, "plain", plain.out), expected);
}
