#include "decoder/decode_run.h"

#include "decoder/blank_tiff.h"
#include "decoder/decoder_arguments.h"
#include "decoder/disk_space.h"
#include "decoder/page_image_info.h"
#include "tools/page_counters.h"
#include "tools/parallel_runs.h"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <thread>
#include <utility>

namespace decoder {
namespace {

constexpr char kReportSeparator[] = "\r\n-----------------------------------------";
// The size of a blank page when no earlier page image tells it.
constexpr int kBlankWidth = 1000, kBlankHeight = 2000, kBlankResolution = 300;
// The longest wait before the run looks again at its pages and at Pause and Stop.
constexpr int kPollMilliseconds = 100;
// The wait while paused with nothing running.
constexpr int kPausedMilliseconds = 200;

std::string WithPage(std::string pattern, int page) {
    const std::size_t at = pattern.find("%d");
    if (at != std::string::npos) pattern.replace(at, 2, std::to_string(page));
    return pattern;
}

// The decoder's one-line reason for a failed run (its last line), without the line end.
std::string DecoderReason(const std::optional<std::string>& printed) {
    if (!printed) return {};
    std::string text = *printed;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const std::size_t lineEnd = text.find_last_of('\n');
    return lineEnd == std::string::npos ? text : text.substr(lineEnd + 1);
}

std::string FileNameOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

} // namespace

void DecodeSink::WaitForRuns(tools::ParallelRuns& runs, int milliseconds) {
    runs.WaitForChange(milliseconds);
}

void DecodeSink::Wait(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

DecodeRun::Step::Step() = default;
DecodeRun::Step::Step(Step&&) noexcept = default;
DecodeRun::Step& DecodeRun::Step::operator=(Step&&) noexcept = default;
DecodeRun::Step::~Step() = default;

DecodeRun::DecodeRun(DecodeRunOptions options, DecodeSink& sink) : options_(std::move(options)), sink_(sink) {
    options_.jobs = std::max(1, options_.jobs);
    if (!options_.freeSpace) options_.freeSpace = FreeDiskSpace;
}

DecodeRun::~DecodeRun() = default;

int DecodeRun::PagesRunning() const {
    return static_cast<int>(std::count_if(steps_.begin(), steps_.end(),
                                          [](const Step& step) { return step.kind == Step::Page; }));
}

DecodeResult DecodeRun::Run(const std::vector<BookRecord*>& books) {
    books_ = books;
    runs_ = std::make_unique<tools::ParallelRuns>(static_cast<std::size_t>(options_.jobs));
    bool stopped = false;
    for (;;) {
        // Results are taken in page order, each as soon as it and all before it are in.
        bool took = false;
        while (!steps_.empty() && !result_.decoderMissing && TakeFront()) took = true;
        if (result_.decoderMissing) break;
        if (took) sink_.Wait(0);
        if (sink_.Stopped()) stopped = true;
        const bool paused = !stopped && sink_.Paused();
        if (!stopped && !paused && Advance()) continue;
        if (steps_.empty()) {
            if (stopped || exhausted_) break;
            if (paused) sink_.Wait(kPausedMilliseconds);
            continue;
        }
        sink_.WaitForRuns(*runs_, kPollMilliseconds);
    }
    // Pages still running (the decoder went missing) end on their own; nothing
    // after the last page taken counts.
    runs_->Stop();
    while (!runs_->Idle()) sink_.WaitForRuns(*runs_, kPollMilliseconds);
    steps_.clear();
    runs_.reset();
    if (stopped && opened_) sink_.BookFinished();
    result_.stopped = stopped;
    return std::move(result_);
}

// Starts the next page when a job is free, putting the starts and ends of books
// before it in line. False when nothing could be started now.
bool DecodeRun::Advance() {
    for (;;) {
        if (exhausted_ || PagesRunning() >= options_.jobs) return false;
        if (!opened_) {
            if (nextBook_ >= static_cast<int>(books_.size())) {
                exhausted_ = true;
                return false;
            }
            OpenBook();
            continue;
        }
        Opened& book = *opened_;
        // A book of unknown length ends where the decoder fails: one page at a time.
        if (book.count == -1 && PagesRunning() > 0) return false;
        // A page held back below is handed out again.
        if (!book.pagePending && (book.ended || !book.range.GetNextPage(book.count, book.page))) {
            Step end;
            end.kind = Step::BookEnd;
            end.book = book.book;
            steps_.push_back(std::move(end));
            opened_.reset();
            ++nextBook_;
            continue;
        }
        book.pagePending = false;
        BookRecord& record = *books_[book.book];
        const char* format = OutFormatText(record.options);
        Step step;
        step.book = book.book;
        step.page = book.page;
        step.count = book.count;
        step.outputName = PageImageName(options_.outputFolder, book.prefix, book.page, format);
        // An image name used before in this run (two books of one name) is written
        // again only after every earlier page is done, as one job would.
        const bool reused = usedNames_.contains(step.outputName);
        if (reused && PagesRunning() > 0) {
            book.pagePending = true;
            return false;
        }
        usedNames_.insert(step.outputName);
        sink_.PageStarted(step.page, step.count);
        step.result = std::make_unique<tools::ToolResult>();
        runs_->Add(tools::ToolRunJob(tools::ToolRun{options_.decoderFolder, kDecoderProgram,
                                                    DecoderArguments(record, step.page, step.outputName)},
                                     *step.result));
        steps_.push_back(std::move(step));
        return true;
    }
}

void DecodeRun::OpenBook() {
    const int index = nextBook_;
    const BookRecord& record = *books_[index];
    Opened book;
    book.book = index;
    book.prefix = BookImagePrefix(options_.naming, index, FileNameOf(record.path));
    std::optional<std::string> output;
    if (tools::GetDjvupages(record.path, book.count, output) < 1 || book.count == 0) book.count = -1;
    Step start;
    start.kind = Step::BookStart;
    start.book = index;
    start.count = book.count;
    start.prefix = book.prefix;
    start.rangePages = -1;
    if (book.count != -1) {
        int page = 0;
        start.rangePages = 0;
        book.range.ResetPageRange(record.options.pageRange);
        while (book.range.GetNextPage(book.count, page)) ++start.rangePages;
    }
    book.range.ResetPageRange(record.options.pageRange);
    steps_.push_back(std::move(start));
    opened_ = std::move(book);
}

// Takes the first step when it is done (a page whose run has ended); false when it is not.
bool DecodeRun::TakeFront() {
    // The pages' jobs were added in the order of their steps, and are handed back in it.
    if (steps_.front().kind == Step::Page && !runs_->Take()) return false;
    Step step = std::move(steps_.front());
    steps_.pop_front();
    switch (step.kind) {
    case Step::BookStart:
        TakeBookStart(step);
        break;
    case Step::Page:
        TakePage(step);
        break;
    case Step::BookEnd:
        sink_.BookFinished();
        break;
    }
    return true;
}

void DecodeRun::TakeBookStart(Step& step) {
    BookRecord& book = *books_[step.book];
    // This run's results replace those of an earlier run.
    book.missingPages.clear();
    book.lastPage = book.processed = book.blankPages = 0;
    book.prefix = step.prefix;
    if (step.count == -1) {
        result_.report += "\r\n" + options_.texts.noPageCount;
        result_.report += "\r\n   " + book.path;
        result_.report += kReportSeparator;
        ++result_.problems;
        sink_.CountersChanged(result_.processed, result_.problems);
    }
    sink_.BookStarted(step.book, static_cast<int>(books_.size()), book.path, step.rangePages);
}

void DecodeRun::TakePage(Step& step) {
    // A job that did not run leaves its result at kToolFault.
    const tools::ToolResult& done = *step.result;
    BookRecord& book = *books_[step.book];
    const int result = done.code;
    if (result > 0) {
        book.lastPage = step.page;
        ++book.processed;
        ++result_.processed;
        sink_.CountersChanged(result_.processed, result_.problems);
    } else if (result == tools::kToolNotStarted) {
        result_.decoderMissing = true;
        return;
    } else {
        // A book of unknown length ends where the decoder fails.
        if (step.count == -1 && result != tools::kToolFault) {
            if (opened_ && opened_->book == step.book) opened_->ended = true;
            return;
        }
        ++result_.problems;
        sink_.CountersChanged(result_.processed, result_.problems);
        // Without an earlier image (the run's first page failed) the blank page
        // takes the default size, so that no page goes missing from the folder.
        // A page with a blank image is not missing: the OCR program reads the
        // blank image as a page, so the page keeps its place in the project.
        const bool blank =
            options_.createMissing && WriteBlankPage(step.outputName, OutFormatText(book.options));
        int status = result == tools::kToolFault ? tools::kToolFault : 0;
        if (blank) {
            book.lastPage = step.page;
            ++book.blankPages;
            ++result_.blankPages;
        } else if (book.missingPages.size() < kMaxMissingPages) {
            book.missingPages.push_back(static_cast<std::uint16_t>(step.page));
        } else {
            status = tools::kToolCancelled;
        }
        AddPageFailure(step, status, done.output);
    }
    lastOutputName_ = step.outputName;
    sink_.PageFinished(step.count != -1);
    CheckDiskSpace();
}

void DecodeRun::AddPageFailure(Step& step, int status, const std::optional<std::string>& printed) {
    const BookRecord& book = *books_[step.book];
    const DecodeReportTexts& texts = options_.texts;
    std::string& report = result_.report;
    if (step.book != lastErrorBook_) report += kReportSeparator;
    if (status == tools::kToolCancelled) {
        report += "\r\n" + texts.manyPagesMissing;
        report += "\r\n***     " + book.path;
    } else if (status == tools::kToolFault) {
        report += "\r\n" + WithPage(texts.pageFault, step.page);
        report += "\r\n" + texts.whenExtracting;
        report += "\r\n    " + book.path;
    } else {
        // The decoder's reason tells a page it could not read from an image it
        // could not write (a full disk).
        const std::string reason = DecoderReason(printed);
        const bool notWritten = reason.starts_with(kDecoderWriteFailure);
        report += "\r\n" + WithPage(notWritten ? texts.pageWriteError : texts.pageExtractError, step.page);
        report += "\r\n    " + (notWritten ? step.outputName : book.path);
        if (!reason.empty()) report += "\r\n    " + reason;
    }
    lastErrorBook_ = step.book;
}

// A blank page under `outputName` in the book's format, as large as the image
// of the page before it in this run (in whatever format that was written): a
// TIFF written here, any other format by the decoder. False when no image
// could be written.
bool DecodeRun::WriteBlankPage(const std::string& outputName, const char* format) {
    int width = -1, height = -1, resolution = -1;
    if (!ReadPageImageSize(lastOutputName_, width, height, resolution)) {
        width = kBlankWidth;
        height = kBlankHeight;
    }
    if (resolution < 1) resolution = kBlankResolution;
    if (std::string_view(format) == "tif") return WriteBlankTiff(width, height, resolution, outputName) == 1;
    tools::ToolResult done;
    tools::ParallelRuns blank(1);
    blank.Add(
        tools::ToolRunJob(tools::ToolRun{options_.decoderFolder, kDecoderProgram,
                                         BlankPageArguments(format, width, height, resolution, outputName)},
                          done));
    while (!blank.Take()) sink_.WaitForRuns(blank, kPollMilliseconds);
    return done.code == tools::kToolSucceeded;
}

void DecodeRun::CheckDiskSpace() {
    const std::optional<std::uint64_t> limit = sink_.DiskLimit();
    if (!limit) return;
    const std::optional<std::uint64_t> freeBytes = options_.freeSpace(options_.outputFolder + "/");
    if (freeBytes && DiskLimitReached(*limit, *freeBytes)) sink_.PauseForLowDisk();
}

std::vector<const BookRecord*> ProjectRecords(const std::vector<BookRecord*>& books) {
    std::vector<const BookRecord*> records;
    for (const BookRecord* book : books)
        if (book->lastPage > 0) records.push_back(book);
    return records;
}

} // namespace decoder
