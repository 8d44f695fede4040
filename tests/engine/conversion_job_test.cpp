// The conversion job: its check, the desktop program's project job, the script
// output it names, and the forms engine messages take.
#include "engine/conversion_job.h"
#include "engine/conversion_sink.h"
#include "engine/driver.h"
#include "tests/support/frf_builder.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Lines as the desktop program's error list shows them.
struct ListSink : ConversionSink {
    void Message(const std::string& text) override { lines.push_back(OneLine(text)); }
    std::vector<std::string> lines;
};

} // namespace

TEST(ConversionJob, CheckReportsMissingInputAndPageNumber) {
    struct Case {
        const char* spec;
        int firstPage;
        bool pagesFromNames;
        bool result;
        std::string printed, specAfter;
    };
    const Case cases[] = {
        {"", 1, false, false, "\n**** file name/list not specified ***", ""},
        {"*", -1, false, false, "\n**** page number not specified ***", "*.frf"},
        {"*", -1, true, true, "", "*.frf"},
        {"a.frf", 3, false, true, "", "a.frf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        ConversionJob job;
        job.inputSpec = c.spec;
        job.firstPage = c.firstPage;
        job.pagesFromNames = c.pagesFromNames;
        std::string problem;
        EXPECT_EQ(CheckConversionJob(job, problem), c.result);
        // The console prints the problem on a line of its own.
        EXPECT_EQ(problem.empty() ? "" : "\n" + problem, c.printed);
        EXPECT_EQ(job.inputSpec, c.specAfter);
    }
}

TEST(ConversionJob, ProjectJobReadsTheFoldersPagesQuietly) {
    ConversionJob job = ProjectJob("/books/scan");
    EXPECT_EQ(job.inputSpec, "/books/scan/*.frf");
    EXPECT_TRUE(job.quiet);
    EXPECT_TRUE(job.joinHyphens);

    // A folder that already ends in "/", and a job without a first page.
    job = ProjectJob("/books/");
    EXPECT_EQ(job.inputSpec, "/books/*.frf");
    std::string problem;
    EXPECT_FALSE(CheckConversionJob(job, problem));
    EXPECT_EQ(problem, "**** page number not specified ***");
}

TEST(ConversionJob, ScriptIsWrittenOnlyOutsideTestMode) {
    testsupport::TempDir dir;
    testsupport::FrfPageSpec page;
    page.frames.push_back(testsupport::FrfTextFrameSpec{{testsupport::FrfTextBlock({u"w1"})}});
    testsupport::BuildFrf(page).Save(dir / "page1.frf");
    const std::string path = dir / "book.djvu.txt";
    testsupport::WriteFile(path, "old script");

    ConversionJob job;
    job.inputSpec = dir / "page1.frf";
    job.firstPage = 1;
    job.outputPath = path;
    job.testOnly = true;
    ListSink sink;
    EXPECT_EQ(RunConversion(job, sink), kConversionOk);
    EXPECT_EQ(testsupport::ReadFile(path), "old script");

    job.testOnly = false;
    EXPECT_EQ(RunConversion(job, sink), kConversionOk);
    EXPECT_NE(testsupport::ReadFile(path).find("select 1"), std::string::npos);

    // The console tells a script that cannot be created on standard error.
    job.outputPath = dir / "missing/folder/x.txt";
    StreamSink console(stderr);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunConversion(job, console), kConversionNotStarted);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "\n**** file not created ***");
    EXPECT_TRUE(sink.lines.empty());
}

TEST(ConversionJob, DesktopMessagesBecomeOneLineOfAtMost399Characters) {
    ListSink sink;
    sink.Report("\nInvalid FRF format (%d) offset=%08lX", 7, 0x1Ful);
    sink.Report("\n%s", std::string(1000, 'x').c_str());
    ASSERT_EQ(sink.lines.size(), 2u);
    EXPECT_EQ(sink.lines[0], " Invalid FRF format (7) offset=0000001F");
    EXPECT_EQ(sink.lines[1], " " + std::string(398, 'x'));
}
