// The options record: its check, the script output, the desktop program's
// settings, and where engine messages go.
#include "engine_ui.h"
#include "job_options.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Collects the text passed to the Ui() callbacks; the lambdas capture nothing, so they record
// here, and SetUp empties it.
std::vector<std::string> gLines;

// Job() and Ui() are shared state, so they are reset before and after each test to keep one test's
// settings out of the next.
class JobOptionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetJobOptions();
        Ui() = EngineUi{};
        gLines.clear();
    }
    void TearDown() override {
        ResetJobOptions();
        Ui() = EngineUi{};
    }
    // What CheckJobOptions reports on the console (messages may move to standard output).
    int CheckCapturingOutput(std::string& printed) {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        int result = CheckJobOptions();
        // Stdout and stderr are joined, so a message counts wherever it was printed, but their
        // relative order is lost.
        printed = ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
        return result;
    }
};

} // namespace

TEST_F(JobOptionsTest, CheckReportsMissingInputAndPageNumber) {
    struct Case {
        const char* spec;
        int firstPage, pagesFromNames, testOnly;
        int result;
        std::string printed, specAfter;
    };
    // Each case sets four inputs and checks several outcomes. A result of 1 passes and 0 fails. An
    // empty spec fails, while "*" gains ".frf". A first page of -1 means no page was given and
    // fails unless pages come from names. Test-only mode suppresses the script and sends messages
    // to stdout.
    const Case cases[] = {
        {"", 1, 0, 0, 0, "\n**** file name/list not specified ***", ""},
        {"*", -1, 0, 0, 0, "\n**** page number not specified ***", "*.frf"},
        {"*", -1, 1, 0, 1, "", "*.frf"},
        {"a.frf", 3, 0, 1, 1, "", "a.frf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        // Reset for each case, since the check rewrites the spec and the suppress and message
        // fields.
        ResetJobOptions();
        Job().szInputSpec = c.spec;
        Job().nFirstPage = c.firstPage;
        Job().bPagesFromNames = c.pagesFromNames;
        Job().bTestOnly = c.testOnly;
        std::string printed;
        EXPECT_EQ(CheckCapturingOutput(printed), c.result);
        EXPECT_EQ(printed, c.printed);
        EXPECT_EQ(Job().szInputSpec, c.specAfter);
        EXPECT_EQ(Job().bSuppressScript, c.testOnly);
        EXPECT_EQ(Job().fpMessages, c.testOnly ? stdout : nullptr);
    }
}

TEST_F(JobOptionsTest, DesktopConversionPassWritesAgainAfterItsTestPass) {
    Ui().guiBuild = true;
    Ui().errorBox = [](const char* text) { gLines.push_back(text); };
    EXPECT_EQ(SetJobOptions(1, 1, 0, 0, "/books/scan", "/books/out.txt", 0, 0, 1), 1);
    EXPECT_EQ(Job().szInputSpec, "/books/scan/*.frf");
    EXPECT_EQ(Job().bSuppressScript, 1);
    Job().bTestOnly = 0;
    EXPECT_EQ(CheckJobOptions(), 1);
    EXPECT_EQ(Job().bSuppressScript, 0);

    // A folder that already ends in "/", plain hyphenation, and a check failure in a box.
    EXPECT_EQ(SetJobOptions(-1, 0, 1, 1, "/books/", "", 2, 3, 0), 0);
    EXPECT_EQ(Job().szInputSpec, "/books/*.frf");
    EXPECT_EQ(Job().bJoinHyphens, 0);
    EXPECT_EQ(Job().bQuiet, 1);
    EXPECT_EQ(gLines, std::vector<std::string>{"**** page number not specified ***"});
}

TEST_F(JobOptionsTest, ScriptOutputIsOpenedOnlyOutsideTestMode) {
    testsupport::TempDir dir;
    const std::string path = dir / "book.djvu.txt";
    testsupport::WriteFile(path, "old script");

    Job().szOutputPath = path;
    Job().bTestOnly = 1;
    // In test mode the call reports ready without opening, so the old file content survives.
    EXPECT_EQ(OpenScriptOutput(), 1);
    EXPECT_EQ(testsupport::ReadFile(path), "old script");

    Job().bTestOnly = 0;
    // Outside test mode the file is opened for writing, so "new" replaces "old script" rather than
    // being appended.
    ASSERT_EQ(OpenScriptOutput(), 1);
    std::fputs("new", Job().fpScript);
    CloseUnlessStandard(Job().fpScript);
    EXPECT_EQ(testsupport::ReadFile(path), "new");

    // No path: ready only when the script goes to standard output.
    Job().szOutputPath.clear();
    // With no path the call succeeds only if fpScript is already stdout.
    EXPECT_EQ(OpenScriptOutput(), 0);
    Job().fpScript = stdout;
    EXPECT_EQ(OpenScriptOutput(), 1);

    Job().szOutputPath = dir / "missing/folder/x.txt";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(OpenScriptOutput(), 0);
    // A path inside folders that do not exist fails with this message on stderr.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "\n**** file not created ***");
}

TEST_F(JobOptionsTest, DesktopMessagesBecomeOneLineOfAtMost399Characters) {
    Ui().reportMessage = [](const char* text) { gLines.push_back(text); };
    // The message is formatted printf-style, and its leading newline comes out as a single space.
    ReportMessage("\nInvalid FRF format (%d) offset=%08lX", 7, 0x1Ful);
    ReportMessage("\n%s", std::string(1000, 'x').c_str());
    ASSERT_EQ(gLines.size(), 2u);
    EXPECT_EQ(gLines[0], " Invalid FRF format (7) offset=0000001F");
    // The output is cut to 399 characters: the leading space plus 398 of the 1000 'x's.
    EXPECT_EQ(gLines[1], " " + std::string(398, 'x'));
}
