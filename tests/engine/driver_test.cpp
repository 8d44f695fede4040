// RunConversion as the desktop program calls it: file ranges, skipped pages,
// an output file with HTML beside it, the progress and stop hooks.
#include "driver.h"
#include "engine_ui.h"
#include "frf_builder.h"
#include "job_options.h"
#include "temp_dir.h"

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

class DriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetJobOptions();
        for (int i = 1; i <= 10; ++i) {
            testsupport::FrfPageSpec page;
            std::u16string word = u"w" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
            page.frames.push_back(testsupport::FrfTextFrameSpec{{testsupport::FrfTextBlock({word})}});
            testsupport::BuildFrf(page).Save(
                dir / ("page" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".frf"));
        }
    }
    void TearDown() override {
        ResetJobOptions();
        Ui() = EngineUi{};
    }

    // The desktop program's way in: options for the project folder, then a run.
    int Run(int first, int last, std::vector<uint16_t> skip = {}, int html = 0, std::string output = "") {
        if (output.empty()) output = dir / "book.djvu.txt";
        EXPECT_EQ(SetJobOptions(5, 0, 0, 0, dir.Path().string(), output, 0, 0, 1), 1);
        return RunConversion(0, first, last, static_cast<int>(skip.size()), skip.data(), html);
    }

    TempDir dir;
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
    Ui().guiBuild = true;
    std::remove((dir / "book.djvu.txt").c_str());
    SetJobOptions(1, 1, 0, 0, dir.Path().string(), dir / "book.djvu.txt", 0, 0, 1);
    EXPECT_EQ(RunConversion(1, 0, 0, 0, nullptr, 1), kConversionOk);
    EXPECT_FALSE(std::filesystem::exists(dir / "book.djvu.txt"));
    EXPECT_EQ(Run(0, 0), kConversionOk);
    EXPECT_NE(ReadFile(dir / "book.djvu.txt").find("select 14"), std::string::npos);
}

TEST_F(DriverTest, StopBetweenFilesEndsTheRunWithAClosedScript) {
    static int steps;
    static std::vector<int> totals;
    steps = 0;
    totals.clear();
    Ui().setPageTotal = [](int total) { totals.push_back(total); };
    Ui().stepPage = [] { return ++steps <= 2 ? 1 : 0; };
    EXPECT_EQ(Run(0, 0), kConversionStopped);
    EXPECT_EQ(totals, (std::vector<int>{10}));
    std::string script = ReadFile(dir / "book.djvu.txt");
    EXPECT_EQ(SelectsAndWords(script), (std::vector<std::string>{"select 5", "w1", "select 6", "w2"}));
    EXPECT_TRUE(script.ends_with("\n\nsave\n"));
}

TEST_F(DriverTest, OutputThatCannotBeCreatedStopsBeforeReading) {
    static std::vector<std::string> boxes;
    boxes.clear();
    Ui().errorBox = [](const char* text) { boxes.push_back(text); };
    EXPECT_EQ(Run(0, 0, {}, 0, dir / "no/such/folder/book.djvu.txt"), kConversionNotStarted);
    std::filesystem::create_directory(dir / "blocked.html");
    EXPECT_EQ(Run(0, 0, {}, 1, dir / "blocked.txt"), kConversionNotStarted);
    EXPECT_EQ(boxes,
              (std::vector<std::string>{"**** file not created ***", "**** HTML file not created ***"}));
}

// A write that fails ends the run with its own result, which the desktop program
// sees as well, and a message naming the output and the reason; the script then
// has no "save", so djvused cannot save a book from it.
TEST_F(DriverTest, FailedWritesEndTheRunWithTheirOwnResult) {
    static std::vector<std::string> messages;
    messages.clear();
    Ui().reportMessage = [](const char* text) { messages.push_back(text); };

    // The HTML page goes to a full device.
    std::filesystem::create_symlink("/dev/full", dir / "full.djvu.html");
    EXPECT_EQ(Run(0, 0, {}, 1, dir / "full.djvu.txt"), kConversionOutputFailed);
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
