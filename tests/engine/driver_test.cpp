// RunConversion as the desktop program calls it: file ranges, skipped pages,
// an output file with HTML beside it, progress and stop through the sink, and
// two jobs in one process.
#include "engine/driver.h"
#include "tests/support/frf_builder.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>

using namespace engine;
using testsupport::ReadFile;
using testsupport::TempDir;

namespace {

// What the desktop program's sink receives: messages as its list shows them,
// failures to start as its boxes do, the file total; Stop after stopAfter files.
struct RecordingSink : ConversionSink {
    void Message(const std::string& text) override { messages.push_back(OneLine(text)); }
    void Failure(const std::string& text) override { boxes.push_back(text); }
    void Progress(int file, int files) override {
        if (file == 0) totals.push_back(files);
        steps = file;
    }
    bool Cancelled() override { return stopAfter >= 0 && steps > stopAfter; }

    std::vector<std::string> messages, boxes;
    std::vector<int> totals;
    int steps = 0;
    int stopAfter = -1;
};

class DriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int i = 1; i <= 10; ++i) {
            testsupport::FrfPageSpec page;
            std::u16string word = u"w" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
            page.frames.push_back(testsupport::FrfTextFrameSpec{{testsupport::FrfTextBlock({word})}});
            testsupport::BuildFrf(page).Save(
                dir / ("page" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".frf"));
        }
    }

    // The desktop program's way in: a job for the project folder, then a run.
    ConversionJob BookJob(int first, int last, std::vector<uint16_t> skip = {}, bool html = false,
                          std::string output = "") {
        ConversionJob job = ProjectJob(dir.Path().string());
        job.firstPage = 5;
        job.outputPath = output.empty() ? dir / "book.djvu.txt" : output;
        job.firstPosition = first;
        job.lastPosition = last;
        job.skippedPages = std::move(skip);
        job.html = html;
        std::string problem;
        EXPECT_TRUE(CheckConversionJob(job, problem)) << problem;
        return job;
    }
    int Run(int first, int last, std::vector<uint16_t> skip = {}, bool html = false,
            std::string output = "") {
        return RunConversion(BookJob(first, last, std::move(skip), html, std::move(output)), sink);
    }

    TempDir dir;
    RecordingSink sink;
};

std::vector<std::string> SelectsAndWords(const std::string& script) {
    std::vector<std::string> out;
    for (std::size_t at = 0; (at = script.find_first_of("s\"", at)) != std::string::npos; ++at) {
        if (script.compare(at, 7, "select ") == 0)
            out.push_back(script.substr(at, script.find('\n', at) - at));
        else if (script[at] == '"' && script[at + 1] == 'w')
            out.push_back(script.substr(at + 1, 2)), at += 3;
    }
    return out;
}

} // namespace

TEST_F(DriverTest, FileRangeAndSkippedPagesPickFilesAndNumbers) {
    EXPECT_EQ(Run(3, 5, {6, 7}), kConversionOk);
    EXPECT_EQ(SelectsAndWords(ReadFile(dir / "book.djvu.txt")),
              (std::vector<std::string>{"select 5", "w3", "select 8", "w4", "select 9", "w5"}));
    EXPECT_EQ(Run(20, 0), kConversionOk);
    EXPECT_EQ(SelectsAndWords(ReadFile(dir / "book.djvu.txt")), (std::vector<std::string>{"select 5", "w0"}));
}

TEST_F(DriverTest, HtmlGoesBesideTheScriptAndTestPassWritesNothing) {
    struct Case {
        std::string output, html;
    } cases[] = {{"book.djvu.txt", "book.djvu.html"}, {"book.TXT", "book.html"}, {"abc", "abc.html"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Run(1, 2, {}, 1, dir / c.output), kConversionOk);
        std::string html = ReadFile(dir / c.html);
        EXPECT_NE(html.find("<br>&nbsp;&nbsp;w2"), std::string::npos) << c.html;
        EXPECT_TRUE(html.ends_with("</BODY></HTML>\n"));
    }

    // A test pass neither creates nor deletes the script, and the next pass writes again.
    std::remove((dir / "book.djvu.txt").c_str());
    ConversionJob test = BookJob(0, 0, {}, true);
    test.testOnly = true;
    EXPECT_EQ(RunConversion(test, sink), kConversionOk);
    EXPECT_FALSE(std::filesystem::exists(dir / "book.djvu.txt"));
    EXPECT_EQ(Run(0, 0), kConversionOk);
    EXPECT_NE(ReadFile(dir / "book.djvu.txt").find("select 14"), std::string::npos);
}

TEST_F(DriverTest, StopBetweenFilesEndsTheRunWithAClosedScript) {
    sink.stopAfter = 2;
    EXPECT_EQ(Run(0, 0), kConversionStopped);
    EXPECT_EQ(sink.totals, (std::vector<int>{10}));
    std::string script = ReadFile(dir / "book.djvu.txt");
    EXPECT_EQ(SelectsAndWords(script), (std::vector<std::string>{"select 5", "w1", "select 6", "w2"}));
    EXPECT_TRUE(script.ends_with("\n\nsave\n"));
}

TEST_F(DriverTest, OutputThatCannotBeCreatedStopsBeforeReading) {
    EXPECT_EQ(Run(0, 0, {}, false, dir / "no/such/folder/book.djvu.txt"), kConversionNotStarted);
    std::filesystem::create_directory(dir / "blocked.html");
    EXPECT_EQ(Run(0, 0, {}, true, dir / "blocked.txt"), kConversionNotStarted);
    EXPECT_EQ(sink.boxes,
              (std::vector<std::string>{"**** file not created ***", "**** HTML file not created ***"}));
}

// A write that fails ends the run with its own result, which the desktop program
// sees as well, and a message naming the output and the reason; the script then
// has no "save", so djvused cannot save a book from it.
TEST_F(DriverTest, FailedWritesEndTheRunWithTheirOwnResult) {
    std::vector<std::string>& messages = sink.messages;

    // The HTML page goes to a full device.
    std::filesystem::create_symlink("/dev/full", dir / "full.djvu.html");
    EXPECT_EQ(Run(0, 0, {}, true, dir / "full.djvu.txt"), kConversionOutputFailed);
    EXPECT_EQ(messages, (std::vector<std::string>{" Error writing to \"" + (dir / "full.djvu.html") +
                                                  "\": " + std::strerror(ENOSPC)}));
    EXPECT_EQ(ReadFile(dir / "full.djvu.txt").find("save"), std::string::npos);

    // The script may not grow beyond 100 bytes: writes past that fail.
    messages.clear();
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int result = Run(0, 0);
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(result, kConversionOutputFailed);
    EXPECT_EQ(messages, (std::vector<std::string>{" Error writing to \"" + (dir / "book.djvu.txt") +
                                                  "\": " + std::strerror(EFBIG)}));
    const std::string script = ReadFile(dir / "book.djvu.txt");
    EXPECT_EQ(script.size(), 100u);
    EXPECT_EQ(script.find("save"), std::string::npos);
}

// Two jobs in one process: each run follows its own job only, so a run in
// between leaves the next run of the first job as it was.
TEST_F(DriverTest, EachRunFollowsItsOwnJob) {
    const ConversionJob words = BookJob(1, 2, {}, false, dir / "words.txt");
    ConversionJob lines = BookJob(3, 4, {}, false, dir / "lines.txt");
    lines.firstPage = 1;
    lines.textLevel = 1;
    lines.scaleNumerator = 1;
    lines.scaleDenominator = 2;

    ASSERT_EQ(RunConversion(words, sink), kConversionOk);
    const std::string first = ReadFile(dir / "words.txt");
    ASSERT_EQ(RunConversion(lines, sink), kConversionOk);
    ASSERT_EQ(RunConversion(words, sink), kConversionOk);
    EXPECT_EQ(ReadFile(dir / "words.txt"), first);

    EXPECT_EQ(SelectsAndWords(first), (std::vector<std::string>{"select 5", "w1", "select 6", "w2"}));
    EXPECT_NE(first.find("(word "), std::string::npos);
    const std::string other = ReadFile(dir / "lines.txt");
    EXPECT_EQ(SelectsAndWords(other), (std::vector<std::string>{"select 1", "w3", "select 2", "w4"}));
    EXPECT_EQ(other.find("(word "), std::string::npos);
    EXPECT_EQ(sink.messages, std::vector<std::string>{});
}

// The console's sink writes its messages through the run's own record: a message
// that cannot be written fails that run, and the sink, used again, starts the
// next run clean.
TEST_F(DriverTest, AFailedMessageFailsOnlyItsOwnRun) {
    testsupport::WriteFile(dir / "page01.frf", "not a work file");
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    StreamSink console(full);
    EXPECT_EQ(RunConversion(BookJob(1, 1), console), kConversionOutputFailed);
    EXPECT_EQ(ReadFile(dir / "book.djvu.txt").find("save"), std::string::npos);

    // Outside a run a message belongs to no run; the next run succeeds.
    console.Message("between runs");
    std::clearerr(full);
    EXPECT_EQ(RunConversion(BookJob(2, 2), console), kConversionOk);
    EXPECT_NE(ReadFile(dir / "book.djvu.txt").find("\n\nsave\n"), std::string::npos);
    std::fclose(full);
}
