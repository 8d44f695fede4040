// The decoding run without a window: real books decoded by the real djvudecode,
// with a damaged page, a file that is no book and two books of one name; one job
// against several (the same images, report and project file), Pause and the
// low-disk pause, and Stop in the middle of a parallel run.
#include "decoder/decode_run.h"

#include "decoder/decoder_arguments.h"
#include "decoder/page_image_info.h"
#include "decoder/project_file.h"
#include "tests/support/child_processes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_books.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;
using testsupport::TempDir;

const std::string kSeparator = "\r\n-----------------------------------------";

decoder::DecodeReportTexts EnglishTexts() {
    return {"Can't get page count for file:",       "*** More than 200 pages missing in file:",
            "Page %d: the decoder crashed",         "  when extracting from file:",
            "Page %d: error extracting from file:", "Page %d: the image could not be written:"};
}

// Records what the run tells; pauses, resumes and stops as told.
class RecordingSink : public decoder::DecodeSink {
  public:
    int stopAfterStarts = -1; // Stop once this many pages have been started
    int pauseAtStart = -1;    // Pause when this page start comes (counted from 1)
    bool pauseOnLowDisk = false;
    int started = 0, finished = 0, books = 0, booksFinished = 0;
    int processed = 0, problems = 0;
    std::vector<int> pageOrder; // pages in the order they started
    int startsWhilePaused = 0;  // pages started while paused: must stay 0
    int mostAhead = 0;          // the most pages started and not yet finished
    int waitsWhilePaused = 0;

    void BookStarted(int, int, const std::string&, int) override { ++books; }
    void PageStarted(int page, int) override {
        if (paused_) ++startsWhilePaused;
        pageOrder.push_back(page);
        mostAhead = std::max(mostAhead, started + 1 - finished);
        if (++started == pauseAtStart) paused_ = true;
    }
    void PageFinished(bool) override { ++finished; }
    void BookFinished() override { ++booksFinished; }
    void CountersChanged(int p, int q) override {
        processed = p;
        problems = q;
    }
    std::optional<std::uint64_t> DiskLimit() override {
        if (!pauseOnLowDisk) return std::nullopt;
        return std::uint64_t{10} << 20;
    }
    void PauseForLowDisk() override {
        if (!lowDiskSeen_) paused_ = true;
        lowDiskSeen_ = true;
    }
    bool Paused() override { return paused_; }
    bool Stopped() override { return stopAfterStarts != -1 && started >= stopAfterStarts; }
    void Wait(int milliseconds) override {
        // Nothing runs while the run waits out a pause: resume after a few rounds.
        if (paused_ && milliseconds > 0 && ++waitsWhilePaused >= 3) paused_ = false;
        DecodeSink::Wait(milliseconds);
    }

  private:
    bool paused_ = false;
    bool lowDiskSeen_ = false;
};

// Every file of a folder with its bytes.
std::map<std::string, std::string> Files(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = testsupport::ReadFile(entry.path().string());
    return files;
}

class DecodeRunTest : public ::testing::Test {
  protected:
    std::string Book(const std::string& name, int pages, int width, int height) {
        const std::string path = dir / name;
        fs::create_directories(fs::path(path).parent_path());
        EXPECT_TRUE(testsupport::MakeDjvuBook(path, pages, width, height, 300));
        return path;
    }
    decoder::DecodeRunOptions Options(const std::string& out, int jobs) {
        decoder::DecodeRunOptions options;
        options.outputFolder = out;
        options.decoderFolder = std::string(PROGRAM_DIR) + decoder::kDecoderFolder;
        options.jobs = jobs;
        options.texts = EnglishTexts();
        options.freeSpace = [](const std::string&) { return std::optional<std::uint64_t>(5ull << 20); };
        return options;
    }
    // The project file of the run's records, as the page saves it.
    std::string Project(const std::vector<decoder::BookRecord*>& books, const std::string& path) {
        decoder::DecoderProjectFile project;
        EXPECT_TRUE(project.Create(path));
        for (const decoder::BookRecord* book : decoder::ProjectRecords(books)) project.WriteRecord(*book);
        EXPECT_TRUE(project.Close());
        return testsupport::ReadFile(path);
    }

    TempDir dir;
};

// One book list decoded with one job, then with several and with pauses: the
// same images byte for byte, the same report, counters and project file.
TEST_F(DecodeRunTest, SeveralJobsGiveWhatOneJobGives) {
    const std::string a = Book("a.djvu", 3, 400, 600), b = Book("b book.djvu", 4, 500, 700);
    testsupport::DamageDjvuPage(b, 2);
    const std::string broken = dir / "broken.djvu";
    testsupport::WriteFile(broken, "not a DjVu book");
    // Two books of one name: their images take the same names, the later book's win.
    const std::string first = Book("x/same.djvu", 2, 200, 300), second = Book("y/same.djvu", 1, 240, 320);

    struct Variant {
        const char* what;
        int jobs;
        int pauseAtStart;
        bool lowDisk;
    };
    const Variant variants[] = {{"one job", 1, -1, false},
                                {"two jobs", 2, -1, false},
                                {"three jobs", 3, -1, false},
                                {"two jobs, paused at the third page", 2, 3, false},
                                {"two jobs, the disk low after a page", 2, -1, true}};
    for (const bool createMissing : {true, false}) {
        for (const int format : {0, 3}) { // tif (blank pages written here), pnm (by the decoder)
            SCOPED_TRACE(std::string(createMissing ? "blank pages, " : "missing pages, ") +
                         decoder::kOutFormats[format]);
            std::map<std::string, std::string> images;
            std::string report, project;
            for (const Variant& v : variants) {
                SCOPED_TRACE(v.what);
                const std::string out = dir / ("out-" + std::to_string(createMissing) + "-" +
                                               std::to_string(format) + "-" + std::to_string(&v - variants));
                fs::create_directories(out);
                std::vector<decoder::BookRecord> records(5);
                const std::string paths[] = {a, b, broken, first, second};
                std::vector<decoder::BookRecord*> books;
                for (int i = 0; i < 5; ++i) {
                    records[i].path = paths[i];
                    records[i].options.format = format;
                    // What an earlier run left goes.
                    records[i].lastPage = 99;
                    records[i].missingPages = {7};
                    books.push_back(&records[i]);
                }
                decoder::DecodeRunOptions options = Options(out, v.jobs);
                options.createMissing = createMissing;
                RecordingSink sink;
                sink.pauseAtStart = v.pauseAtStart;
                sink.pauseOnLowDisk = v.lowDisk;
                const decoder::DecodeResult result = decoder::DecodeRun(options, sink).Run(books);

                EXPECT_FALSE(result.stopped);
                EXPECT_EQ(result.processed, 9);
                EXPECT_EQ(result.blankPages, createMissing ? 1 : 0);
                EXPECT_EQ(result.problems, 2); // the damaged page and the book without a count
                EXPECT_EQ(std::tuple(sink.processed, sink.problems), std::tuple(9, 2));
                EXPECT_EQ(std::tuple(sink.books, sink.booksFinished), std::tuple(5, 5));
                // Each page started once, in page order.
                EXPECT_EQ(sink.pageOrder, (std::vector<int>{1, 2, 3, 1, 2, 3, 4, 1, 1, 2, 1}));
                EXPECT_EQ(sink.startsWhilePaused, 0);
                EXPECT_GE(sink.mostAhead, v.jobs); // the jobs did run at once
                if (v.pauseAtStart != -1 || v.lowDisk) {
                    EXPECT_GE(sink.waitsWhilePaused, 3);
                }
                EXPECT_TRUE(testsupport::ChildProcesses().empty());

                const std::string projectText = Project(books, dir / "project.dprj");
                if (v.jobs == 1) {
                    images = Files(out);
                    report = result.report;
                    project = projectText;
                    continue;
                }
                EXPECT_EQ(Files(out), images);
                EXPECT_EQ(result.report, report);
                EXPECT_EQ(projectText, project);
            }

            // What one job made, in full.
            const std::string ext = decoder::kOutFormats[format];
            std::set<std::string> names;
            for (const auto& [name, bytes] : images) names.insert(name);
            std::set<std::string> expected = {"a.djvu_0001." + ext,      "a.djvu_0002." + ext,
                                              "a.djvu_0003." + ext,      "b_book.djvu_0001." + ext,
                                              "b_book.djvu_0003." + ext, "b_book.djvu_0004." + ext,
                                              "same.djvu_0001." + ext,   "same.djvu_0002." + ext};
            if (createMissing) expected.insert("b_book.djvu_0002." + ext);
            EXPECT_EQ(names, expected);
            const std::string out =
                dir / ("out-" + std::to_string(createMissing) + "-" + std::to_string(format) + "-0");
            int width = 0, height = 0, resolution = 0;
            // The later book of the name wrote page 1; only the earlier one has a page 2.
            ASSERT_TRUE(
                decoder::ReadPageImageSize(out + "/same.djvu_0001." + ext, width, height, resolution));
            EXPECT_EQ(std::tuple(width, height), std::tuple(240, 320));
            if (createMissing) {
                // The blank page is as large as the page before it in its book.
                ASSERT_TRUE(
                    decoder::ReadPageImageSize(out + "/b_book.djvu_0002." + ext, width, height, resolution));
                EXPECT_EQ(std::tuple(width, height), std::tuple(500, 700));
            }
            EXPECT_EQ(report, kSeparator + "\r\nPage 2: error extracting from file:\r\n    " + b +
                                  "\r\n    djvudecode: cannot decode page 2 of " + b +
                                  "\r\nCan't get page count for file:\r\n   " + broken + kSeparator);
            const std::string missing = createMissing ? "" : "\nmisspages=2";
            EXPECT_EQ(project, "DECODER_PROJECT\n"
                               "\nfile=" +
                                   a +
                                   "\nlastpage=3\nprefix=a.djvu_\nprocessed=3"
                                   "\nfile=" +
                                   b + "\nlastpage=4" + missing +
                                   "\nprefix=b_book.djvu_\nprocessed=3"
                                   "\nfile=" +
                                   first +
                                   "\nlastpage=2\nprefix=same.djvu_\nprocessed=2"
                                   "\nfile=" +
                                   second + "\nlastpage=1\nprefix=same.djvu_\nprocessed=1");
        }
    }
}

// Stop during a parallel run: no page is started after it, the pages running
// finish, no decoder is left running, and the project lists exactly the
// images in the folder.
TEST_F(DecodeRunTest, StopLetsTheRunningPagesFinishAndLeavesNoChild) {
    const std::string first = Book("first.djvu", 3, 400, 600), second = Book("second.djvu", 6, 400, 600);
    for (const int stopAfter : {2, 4, 5}) {
        SCOPED_TRACE("stopped after " + std::to_string(stopAfter) + " starts");
        const std::string out = dir / ("stop" + std::to_string(stopAfter));
        fs::create_directories(out);
        std::vector<decoder::BookRecord> records(2);
        records[0].path = first;
        records[1].path = second;
        std::vector<decoder::BookRecord*> books = {&records[0], &records[1]};
        decoder::DecodeRunOptions options = Options(out, 2);
        options.naming.letters = true;
        RecordingSink sink;
        sink.stopAfterStarts = stopAfter;
        const decoder::DecodeResult result = decoder::DecodeRun(options, sink).Run(books);

        EXPECT_TRUE(result.stopped);
        EXPECT_EQ(sink.started, stopAfter);
        EXPECT_EQ(result.processed, stopAfter);
        EXPECT_TRUE(testsupport::ChildProcesses().empty());
        // The images are the pages the project lists, nothing more or less.
        Project(books, dir / "stopped.dprj");
        decoder::DecoderProjectFile project;
        ASSERT_TRUE(project.Open(dir / "stopped.dprj"));
        decoder::BookRecord read;
        int processed = 0;
        std::set<std::string> listed;
        while (project.ReadRecord(read, processed)) {
            EXPECT_EQ(processed, read.lastPage);
            for (int page = 1; page <= read.lastPage; ++page)
                listed.insert(decoder::PageImageName(out, read.path == first ? "aa_" : "ab_", page, "tif"));
        }
        std::set<std::string> written;
        for (const auto& [name, bytes] : Files(out)) written.insert(out + "/" + name);
        EXPECT_EQ(written, listed);
        EXPECT_EQ(static_cast<int>(written.size()), stopAfter);
    }
}

} // namespace
