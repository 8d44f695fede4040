/*
 * Checks the lintava-zip tool from outside by running it, and the system unzip, as child
 * processes. The first test adds two files with -a and reads the archive back. Each entry is
 * stored under the file's base name, spaces and double extensions kept, and adding the same name
 * again replaces that entry's content without adding a second entry. The second test runs failing
 * commands and requires exit code 1 for a bad file or folder and 2 for a bad command line. It also
 * requires exactly one line on standard error, and both the archive and a non-archive target left
 * byte for byte as they were.
 */
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using testsupport::ReadFile;
using testsupport::RunCommand;
using testsupport::TempDir;
using testsupport::WriteFile;

// PROGRAM_DIR is joined with no separator, so it must end with one.
const std::string kZip = std::string(PROGRAM_DIR) + "lintava-zip";

std::string Listing(const std::string& archive) {
    // unzip -Z1 prints only entry names, one per line, so expected listings end with a newline
    // after each entry.
    return RunCommand({"unzip", "-Z1", archive}).out;
}

TEST(LintavaZip, AddsFilesAndRoundTrips) {
    TempDir dir;
    const std::string archive = dir / "book one.djvu.zip";
    const std::string first = dir / "book one.djvu.html", second = dir / "other.html";
    WriteFile(first, "<html>first</html>");
    WriteFile(second, "<html>second</html>");

    ASSERT_EQ(RunCommand({kZip, "-a", archive, first}).exitCode, 0);
    EXPECT_EQ(Listing(archive), "book one.djvu.html\n");
    EXPECT_NE(RunCommand({"unzip", "-l", archive}).out.find("book one.djvu.html"), std::string::npos);

    // A second file joins the archive; the same name again replaces its entry.
    ASSERT_EQ(RunCommand({kZip, "-a", archive, second}).exitCode, 0);
    WriteFile(first, "<html>changed</html>");
    ASSERT_EQ(RunCommand({kZip, "-a", archive, first}).exitCode, 0);
    // The replaced entry keeps its place ahead of other.html; the test requires this order.
    EXPECT_EQ(Listing(archive), "book one.djvu.html\nother.html\n");
    EXPECT_EQ(RunCommand({"unzip", "-p", archive, "book one.djvu.html"}).out, "<html>changed</html>");
    EXPECT_EQ(RunCommand({"unzip", "-p", archive, "other.html"}).out, "<html>second</html>");
}

TEST(LintavaZip, FailureLeavesTheArchiveAsItWas) {
    TempDir dir;
    const std::string archive = dir / "a.zip", notZip = dir / "not.zip", html = dir / "a.html";
    WriteFile(html, "<html></html>");
    ASSERT_EQ(RunCommand({kZip, "-a", archive, html}).exitCode, 0);
    WriteFile(notZip, "important data, not an archive");
    const std::string before = ReadFile(archive);

    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    // Exit code 1 covers a missing input, a folder as input, a target that is not a zip and a
    // target in a missing folder; 2 covers a missing -a and an unknown option.
    const Case cases[] = {
        {{kZip, "-a", archive, dir / "missing.html"}, 1},
        {{kZip, "-a", archive, dir.Path().string()}, 1},
        {{kZip, "-a", notZip, html}, 1},
        {{kZip, "-a", dir / "no folder/x.zip", html}, 1},
        {{kZip, archive, html}, 2},
        {{kZip, "-x", archive, html}, 2},
    };
    for (const auto& c : cases) {
        auto run = RunCommand(c.args);
        // For the -a cases args[2] is the archive, and for the usage cases it is the input, so the
        // pair is enough to tell the cases apart.
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args[2] << " " << c.args.back();
        ASSERT_FALSE(run.err.empty());
        // The first newline must be the last character, so the message is a single line that ends
        // with a newline.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
    // The archive is compared only after all cases, so a change made by any one of them fails
    // here.
    EXPECT_EQ(ReadFile(archive), before);
    EXPECT_EQ(ReadFile(notZip), "important data, not an archive");
}

} // namespace
