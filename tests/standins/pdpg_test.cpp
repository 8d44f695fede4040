/*
 * Runs the pdpg tool on generated PDF files. With -pAll -s it must print only the page count and a
 * newline, with nothing on standard error; this is checked for 1, 12 and 300 pages in a file whose
 * name holds a space. A missing or non-PDF input must give exit code 1. A missing -s, an option
 * after the file, or no arguments must give exit code 2. Every failure needs empty standard output
 * and exactly one line on standard error.
 */
#include "tests/support/pdf_file.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using testsupport::RunCommand;
using testsupport::TempDir;

const std::string kPdpg = std::string(PROGRAM_DIR) + "pdpg";

TEST(Pdpg, PrintsThePageCountFirst) {
    TempDir dir;
    for (int pages : {1, 12, 300}) {
        // The same path is rewritten on each round, so each run reads the file generated for that
        // page count.
        const std::string pdf = dir / "a b.pdf";
        testsupport::WriteFile(pdf, testsupport::MakePdf(pages));
        auto run = RunCommand({kPdpg, "-pAll", "-s", pdf});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.out, std::to_string(pages) + "\n");
        EXPECT_EQ(run.err, "");
    }
}

TEST(Pdpg, FailsWithOneLine) {
    TempDir dir;
    const std::string garbage = dir / "garbage.pdf";
    // The 1000 identical bytes give a file that exists but is not a PDF, which is kept apart from
    // the missing-file case.
    testsupport::WriteFile(garbage, std::string(1000, '\x7f'));
    const std::string pdf = dir / "ok.pdf";
    testsupport::WriteFile(pdf, testsupport::MakePdf(2));
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    const Case cases[] = {
        {{kPdpg, "-pAll", "-s", dir / "missing.pdf"}, 1},
        {{kPdpg, "-pAll", "-s", garbage}, 1},
        {{kPdpg, "-pAll", pdf}, 2},
        {{kPdpg, "-s", pdf, "-pAll"}, 2},
        {{kPdpg}, 2},
    };
    for (const auto& c : cases) {
        auto run = RunCommand(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.back();
        EXPECT_EQ(run.out, "");
        ASSERT_FALSE(run.err.empty());
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

} // namespace
