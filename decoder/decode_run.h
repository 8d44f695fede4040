// A decoding run: the pages of a list of DjVu books turned into images in one
// folder, one decoder run per page (several at once when the run may use more
// than one job), with the report of the pages that failed and, in each book's
// record, what the project file keeps of it.
//
// With several jobs the pages are started in page order, book after book, and
// their results are taken in that same order, so the images, the report, the
// counters and the records are those of one job. Exceptions that keep this
// true: a book whose page count is unknown (it ends where the decoder first
// fails) is decoded one page at a time, and a page whose image name an earlier
// page of the run already used waits until every earlier page is done.
#pragma once

#include "decoder/book_record.h"
#include "decoder/page_names.h"
#include "decoder/page_range.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace tools {
class ParallelRuns;
struct ToolResult;
} // namespace tools

namespace decoder {

// The report's lines in the interface's language; "%d" stands for the page.
struct DecodeReportTexts {
    std::string noPageCount;      // Can't get page count for file:
    std::string manyPagesMissing; // *** More than 200 pages missing in file:
    std::string pageFault;        // Page %d: the decoder crashed
    std::string whenExtracting;   //   when extracting from file:
    std::string pageExtractError; // Page %d: error extracting from file:
    std::string pageWriteError;   // Page %d: the image could not be written:
};

using FreeSpaceQuery = std::function<std::optional<std::uint64_t>(const std::string& folder)>;

struct DecodeRunOptions {
    std::string outputFolder;
    PrefixChoice naming;
    bool createMissing = false; // a blank image in the place of a page that failed
    std::string decoderFolder;  // the folder of kDecoderProgram, with its closing "/"
    int jobs = 1;               // decoder runs at once
    DecodeReportTexts texts;
    FreeSpaceQuery freeSpace; // the output folder's free space; empty: FreeDiskSpace
};

// What the run tells the one who started it, and what it asks back. Every call
// comes on the thread that runs it, in page order; only PageStarted runs ahead
// of the results when several pages are decoded at once.
class DecodeSink {
  public:
    virtual ~DecodeSink() = default;

    // Book `index` of `books` begins; `rangePages` pages of it are to be
    // decoded, -1 when its page count is unknown.
    virtual void BookStarted(int /*index*/, int /*books*/, const std::string& /*path*/, int /*rangePages*/) {}
    // The decoder starts on a page; `count` is the book's page count, -1 when unknown.
    virtual void PageStarted(int /*page*/, int /*count*/) {}
    // A page's result has been taken; `counted` when its book's page count is known.
    virtual void PageFinished(bool /*counted*/) {}
    virtual void BookFinished() {}
    virtual void CountersChanged(int /*processed*/, int /*problems*/) {}

    // The free space below which the run pauses, asked after every page; none: no check.
    virtual std::optional<std::uint64_t> DiskLimit() { return std::nullopt; }
    // The output folder's free space has fallen to the limit: pause as Pause does.
    virtual void PauseForLowDisk() {}
    // While paused or stopped no further page is started; the pages running
    // finish and their results are taken. A stopped run ends then.
    virtual bool Paused() { return false; }
    virtual bool Stopped() { return false; }

    // Waits up to `milliseconds` for a change in `runs` (a job that starts or
    // ends; at once when nothing runs). This one blocks the thread; a desktop
    // page handles its events meanwhile.
    virtual void WaitForRuns(tools::ParallelRuns& runs, int milliseconds);
    // Waits `milliseconds` while paused with nothing running (0: handles only
    // what is waiting, between two pages). This one sleeps.
    virtual void Wait(int milliseconds);
};

struct DecodeResult {
    int processed = 0;  // pages decoded
    int blankPages = 0; // failed pages given a blank image
    int problems = 0;   // failed pages and books without a page count
    bool stopped = false;
    bool decoderMissing = false; // the decoder could not be started: the run ended there
    std::string report;          // the failures, "\r\n" before each line
};

class DecodeRun {
  public:
    DecodeRun(DecodeRunOptions options, DecodeSink& sink);
    ~DecodeRun();
    DecodeRun(const DecodeRun&) = delete;
    DecodeRun& operator=(const DecodeRun&) = delete;

    // Decodes the books in list order (once per DecodeRun). Each book begun gets
    // this run's counters, missing pages and image prefix in place of an earlier run's.
    DecodeResult Run(const std::vector<BookRecord*>& books);

  private:
    // One thing to take in page order: a book's start or end, or a page whose
    // decoder was started.
    struct Step {
        enum Kind { BookStart, Page, BookEnd } kind = Page;
        int book = 0;
        int page = 0;
        int count = 0;      // the book's page count, -1 unknown
        int rangePages = 0; // BookStart: the pages of its range, -1 unknown
        std::string prefix; // BookStart
        std::string outputName;
        std::unique_ptr<tools::ToolResult> result; // Page: filled by its job
        Step();
        Step(Step&&) noexcept;
        Step& operator=(Step&&) noexcept;
        ~Step();
    };
    // The book whose pages are being started.
    struct Opened {
        int book = 0;
        int count = 0;
        std::string prefix;
        PageRangeWalker range;
        int page = 0;
        bool ended = false;       // a book of unknown length met its end
        bool pagePending = false; // `page` was handed out but held back
    };

    bool Advance();
    void OpenBook();
    bool TakeFront();
    void TakeBookStart(Step& step);
    void TakePage(Step& step);
    bool WriteBlankPage(const std::string& outputName, const char* format);
    void AddPageFailure(Step& step, int status, const std::optional<std::string>& printed);
    void CheckDiskSpace();
    int PagesRunning() const;

    DecodeRunOptions options_;
    DecodeSink& sink_;
    std::vector<BookRecord*> books_;
    std::unique_ptr<tools::ParallelRuns> runs_; // the pages' decoder runs
    std::deque<Step> steps_;                    // started and not yet taken, in page order
    std::unordered_set<std::string> usedNames_;
    DecodeResult result_;
    // Where the starting stands.
    std::optional<Opened> opened_;
    int nextBook_ = 0;
    bool exhausted_ = false;
    // Where the taking stands.
    int lastErrorBook_ = 0;
    std::string lastOutputName_;
};

// The records the project file gets after a run: the books with a last page, in list order.
std::vector<const BookRecord*> ProjectRecords(const std::vector<BookRecord*>& books);

} // namespace decoder
