// The batch run without a window, on a real project and real books: each book
// gets its own run of the project, scripts and books read back with the real
// djvused and djvutxt; one job and two give the same bytes; a failed burn among
// parallel ones leaves its book as it was; Stop and Exit leave no child behind.
#include "modes/batch_run.h"
#include "modes/plain_batch_sink.h"
#include "tests/support/child_processes.h"
#include "tests/support/file_faults.h"
#include "tests/support/frf_builder.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_books.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;
using modes::BatchEntry;
using modes::BatchOptions;
using modes::BatchRun;
using modes::RunSummary;

// Records what the run tells it; stops at a given conversion or book.
class RecordingSink : public modes::PlainBatchSink {
  public:
    RecordingSink() : PlainBatchSink(nullptr) {}

    std::size_t stopInConversion = 0; // the person presses Stop in this conversion (from 1)
    std::size_t exitBefore = 0;       // Exit was pressed before this book (from 1)

    std::vector<std::string> converted;
    std::vector<std::string> events;                // "convert N", "burn N", "ended N" with N the book's name
    std::vector<std::pair<std::string, int>> burns; // book and result, in the order they ended
    std::vector<std::string> unwritable;
    std::size_t atOnce = 0, mostAtOnce = 0;

    bool GoOn() override { return ++asked_ != exitBefore; }
    int Convert(const std::string& fileLine, const modes::ConversionPass& pass) override {
        converted.push_back(fileLine);
        events.push_back("convert " + fileLine);
        Stopping progress(converted.size() == stopInConversion);
        return pass(progress);
    }
    void BurnStarted(tools::BookBurn& burn) override {
        started_.insert(&burn);
        events.push_back("burn " + fs::path(burn.BookPath()).filename().string());
        mostAtOnce = std::max(mostAtOnce, ++atOnce);
    }
    void BurnEnded(tools::BookBurn& burn, const tools::BurnOutcome& outcome) override {
        if (started_.erase(&burn) != 0) --atOnce;
        events.push_back("ended " + fs::path(burn.BookPath()).filename().string());
        burns.emplace_back(burn.BookPath(), outcome.code);
    }
    void CannotWrite(const std::string& path, const std::string&) override { unwritable.push_back(path); }

  private:
    class Stopping final : public engine::ConversionSink {
      public:
        explicit Stopping(bool stop) : stop_(stop) {}
        void Message(const std::string&) override {}
        bool Cancelled() override { return stop_; }

      private:
        bool stop_;
    };
    std::set<const tools::BookBurn*> started_;
    std::size_t asked_ = 0;
};

std::string DjvuText(const std::string& book) {
    return testsupport::RunCommand({"djvutxt", book}).out;
}

bool Holds(const std::string& text, const std::string& word) {
    return text.find(word) != std::string::npos;
}

class BatchRunTest : public ::testing::Test {
  protected:
    // A project of one work file per word, pages the size of the books.
    std::string makeProject(const std::vector<std::string>& words) {
        const fs::path folder = dir.Path() / "project";
        testsupport::SaveWordProject(folder.string(), words);
        return folder.string();
    }

    // Books of the given page counts, made once and copied into `folder` for each run.
    std::vector<BatchEntry> books(const std::string& folder, const std::vector<int>& pages) {
        fs::create_directories(dir.Path() / folder);
        std::vector<BatchEntry> entries;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const std::string name = "book" + std::to_string(i + 1) + ".djvu";
            const std::string made = dir / ("made-" + std::to_string(pages[i]) + ".djvu");
            if (!fs::exists(made)) {
                EXPECT_TRUE(testsupport::MakeDjvuBook(made, pages[i]));
            }
            const std::string path = dir / (folder + "/" + name);
            fs::copy_file(made, path, fs::copy_options::overwrite_existing);
            decoder::BookRecord book;
            book.path = path;
            book.lastPage = pages[i];
            entries.push_back(BatchEntry{name, book});
        }
        return entries;
    }

    BatchOptions options(const std::string& project, const std::string& output, int jobs) {
        BatchOptions o;
        o.projectFolder = project;
        o.workingFolder = output;
        fs::create_directories(output);
        o.keepScripts = true;
        o.jobs = jobs;
        return o;
    }

    testsupport::TempDir dir;
};

// Three books: the first misses its page 2 in the project, the second is scaled,
// the third takes the rest. Positions 1-2, 3-4 and 5-6 of the project.
TEST_F(BatchRunTest, ThreeBooksTakeTheirRunsAndOneJobOrTwoGiveTheSameBytes) {
    const std::vector<std::string> words = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot"};
    const std::string project = makeProject(words);
    std::map<int, std::vector<std::string>> bytes; // per jobs: books, then scripts
    for (int jobs : {1, 2}) {
        SCOPED_TRACE(jobs);
        const std::string folder = "jobs" + std::to_string(jobs);
        std::vector<BatchEntry> entries = books(folder, {3, 2, 2});
        entries[0].book.missingPages = {2};
        entries[1].book.scaleNumerator = 3;
        entries[1].book.scaleDenominator = 4;
        const std::string output = dir / (folder + "/out");
        RecordingSink sink;
        const RunSummary summary = BatchRun(entries, options(project, output, jobs), sink).Run();

        EXPECT_EQ(summary.books, 3);
        EXPECT_EQ(summary.pages, 6);
        EXPECT_EQ(summary.filesWritten, 6); // three scripts, three books
        EXPECT_EQ(summary.failures, 0);
        EXPECT_FALSE(summary.stopped);
        EXPECT_EQ(sink.converted, (std::vector<std::string>{"book1.djvu", "book2.djvu", "book3.djvu"}));
        EXPECT_EQ(sink.mostAtOnce, static_cast<std::size_t>(jobs));
        // One job: each book is done before the next begins. Two: a book's burn
        // runs beside the next book's conversion and burn.
        const std::vector<std::vector<std::string>> order = {
            {},
            {"convert book1.djvu", "burn book1.djvu", "ended book1.djvu", "convert book2.djvu",
             "burn book2.djvu", "ended book2.djvu", "convert book3.djvu", "burn book3.djvu",
             "ended book3.djvu"},
            {"convert book1.djvu", "burn book1.djvu", "convert book2.djvu", "burn book2.djvu",
             "ended book1.djvu", "convert book3.djvu", "burn book3.djvu", "ended book2.djvu",
             "ended book3.djvu"}};
        EXPECT_EQ(sink.events, order[jobs]);

        // Each book holds its own words on its pages and no other's; the missing
        // page holds none.
        const int pageOf[] = {1, 3, 1, 2, 1, 2};
        for (std::size_t position = 0; position < words.size(); ++position) {
            const std::string& book = entries[position / 2].book.path;
            EXPECT_TRUE(Holds(testsupport::PageText(book, pageOf[position]), words[position]))
                << book << " " << words[position];
            for (std::size_t other = 0; other < words.size(); ++other)
                if (other / 2 != position / 2) {
                    EXPECT_FALSE(Holds(DjvuText(book), words[other]));
                }
        }
        EXPECT_FALSE(Holds(testsupport::PageText(entries[0].book.path, 2), "bravo"));
        std::vector<std::string>& kept = bytes[jobs];
        for (const BatchEntry& entry : entries) {
            const std::string script = output + "/" + entry.name + ".txt";
            // The kept script is the one burned: djvused reads it over a fresh copy.
            const std::string fresh = dir / (folder + "/fresh.djvu");
            fs::copy_file(dir / ("made-" + std::to_string(entry.book.lastPage) + ".djvu"), fresh,
                          fs::copy_options::overwrite_existing);
            EXPECT_EQ(testsupport::BurnScript(fresh, script).exitCode, 0);
            EXPECT_EQ(DjvuText(fresh), DjvuText(entry.book.path));
            kept.push_back(testsupport::ReadFile(entry.book.path));
            kept.push_back(testsupport::ReadFile(script));
        }
        fs::remove(dir / (folder + "/fresh.djvu"));
        EXPECT_TRUE(testsupport::WorkFilesIn(dir / folder).empty());
        EXPECT_TRUE(testsupport::WorkFilesIn(output).empty());
    }
    ASSERT_EQ(bytes[1].size(), bytes[2].size());
    for (std::size_t i = 0; i < bytes[1].size(); ++i) EXPECT_TRUE(bytes[1][i] == bytes[2][i]) << i;
}

// The middle book is listed with a page it lacks: djvused refuses its script.
TEST_F(BatchRunTest, AFailedBurnAmongOthersLeavesItsBookAsItWasAndTheOthersAreBurned) {
    const std::string project =
        makeProject({"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf"});
    for (int jobs : {1, 2, 3}) {
        SCOPED_TRACE(jobs);
        const std::string folder = "jobs" + std::to_string(jobs);
        std::vector<BatchEntry> entries = books(folder, {2, 2, 2});
        entries[1].book.lastPage = 3;
        const std::string before = testsupport::ReadFile(entries[1].book.path);
        RecordingSink sink;
        const RunSummary summary =
            BatchRun(entries, options(project, dir / (folder + "/out"), jobs), sink).Run();

        EXPECT_EQ(testsupport::ReadFile(entries[1].book.path), before);
        EXPECT_TRUE(Holds(DjvuText(entries[0].book.path), "bravo"));
        EXPECT_TRUE(Holds(DjvuText(entries[2].book.path), "golf"));
        ASSERT_EQ(sink.burns.size(), 3u);
        EXPECT_EQ(sink.burns[1], std::make_pair(entries[1].book.path, tools::kToolFailed));
        EXPECT_EQ(summary.books, 3);
        EXPECT_EQ(summary.filesWritten, 5); // three scripts, two books
        EXPECT_EQ(summary.failures, 1);
        EXPECT_TRUE(testsupport::WorkFilesIn(dir / folder).empty());
    }
}

// Stop in the second book's conversion, or Exit before the second book, while
// the first book burns beside it: that burn ends as it would, no further book is
// touched, and no child process is left.
TEST_F(BatchRunTest, StopOrExitLetTheRunningBurnEndAndStartNoFurtherBook) {
    const std::string project = makeProject({"alpha", "bravo", "charlie"});
    for (bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "stop" : "exit");
        const std::string folder = stop ? "stop" : "exit";
        std::vector<BatchEntry> entries = books(folder, {1, 1, 1});
        const std::string untouched = testsupport::ReadFile(entries[1].book.path);
        RecordingSink sink;
        (stop ? sink.stopInConversion : sink.exitBefore) = 2;
        const RunSummary summary =
            BatchRun(entries, options(project, dir / (folder + "/out"), 2), sink).Run();

        EXPECT_TRUE(testsupport::ChildProcesses().empty());
        EXPECT_TRUE(Holds(DjvuText(entries[0].book.path), "alpha"));
        for (std::size_t i : {1u, 2u}) EXPECT_EQ(testsupport::ReadFile(entries[i].book.path), untouched) << i;
        EXPECT_EQ(sink.converted.size(), stop ? 2u : 1u);
        EXPECT_EQ(summary.stopped, stop);
        EXPECT_EQ(summary.books, 1);
        EXPECT_EQ(summary.failures, 0);
        EXPECT_TRUE(testsupport::WorkFilesIn(dir / folder).empty());
    }
}

// A script that cannot be made is a failure of its book (the summary used to
// count it as nothing), and the books stay as they were.
TEST_F(BatchRunTest, AScriptThatCannotBeMadeCountsAsAFailure) {
    const std::string project = makeProject({"alpha", "bravo"});
    std::vector<BatchEntry> entries = books("books", {1, 1});
    const std::string before = testsupport::ReadFile(entries[0].book.path);
    BatchOptions o = options(project, dir / "out", 2);
    o.workingFolder = dir / "no such folder";
    RecordingSink sink;
    const RunSummary summary = BatchRun(entries, o, sink).Run();
    EXPECT_EQ(sink.unwritable, (std::vector<std::string>{o.workingFolder + "/book1.djvu.txt",
                                                         o.workingFolder + "/book2.djvu.txt"}));
    EXPECT_EQ(summary.failures, 2);
    EXPECT_EQ(summary.books, 0);
    EXPECT_EQ(testsupport::ReadFile(entries[0].book.path), before);
}

} // namespace
