#include "modes/batch_run.h"

#include "engine/driver.h"
#include "modes/own_script.h"
#include "modes/path_names.h"
#include "tools/burn_copy.h"
#include "tools/djvused_reason.h"

#include <cerrno>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>

namespace modes {

// A converted book on its way: its script and, while it burns, its burn.
struct BatchRun::Book {
    std::string name;
    std::string path;
    std::string kept; // the script's name when it is kept
    std::unique_ptr<OwnScript> script;
    bool converted = false;
    std::unique_ptr<tools::BookBurn> burn;
};

namespace {

// A book's conversion reports to this sink: everything goes on to the sink that
// shows it, and the files the engine goes through are counted on the way.
class CountingSink final : public engine::ConversionSink {
  public:
    CountingSink(engine::ConversionSink& shown, int& pages) : shown_(shown), pages_(pages) { pages_ = 0; }

    void Message(const std::string& text) override { shown_.Message(text); }
    void Failure(const std::string& text) override { shown_.Failure(text); }
    void OutputFailure(const std::string& text, bool onStandardOutput) override {
        shown_.OutputFailure(text, onStandardOutput);
    }
    void Progress(int file, int files) override {
        if (file > 0) ++pages_;
        shown_.Progress(file, files);
    }
    bool Cancelled() override { return shown_.Cancelled(); }

  private:
    engine::ConversionSink& shown_;
    int& pages_;
};

} // namespace

BatchRun::BatchRun(std::vector<BatchEntry> books, BatchOptions options, BatchSink& sink)
    : books_(std::move(books)), options_(std::move(options)), sink_(sink) {
    if (options_.jobs < 1) options_.jobs = 1;
}

engine::ConversionJob BatchProjectJob(const BatchOptions& options, const std::string& outputPath) {
    engine::ConversionJob job = engine::ProjectJob(options.projectFolder);
    job.firstPage = 1; // each book's script starts at its page 1
    job.ignoreUnrecognized = options.ignoreUnrecognized;
    job.joinHyphens = !options.plainHyphenation;
    job.textLevel = options.textLevel;
    job.directUtf8 = options.directUtf8;
    job.outputPath = outputPath;
    return job;
}

// The one call of the conversion engine: the book's run of the project, from
// `firstPosition`, into `scriptPath`. The sink's result of the pass, with the
// pages it went through. (A project job always passes CheckConversionJob: its
// input is named and its pages are numbered from 1.)
int BatchRun::Convert(const BatchEntry& entry, int firstPosition, const std::string& scriptPath,
                      int& pages) const {
    const decoder::BookRecord& book = entry.book;
    engine::ConversionJob job = BatchProjectJob(options_, scriptPath);
    job.scaleNumerator = book.scaleNumerator;
    job.scaleDenominator = book.scaleDenominator;
    job.firstPosition = firstPosition;
    job.lastPosition = firstPosition + decoder::OcrPageCount(book) - 1;
    job.skippedPages = book.missingPages;
    job.html = options_.keepScripts && options_.html;
    return sink_.Convert(entry.name, [&](engine::ConversionSink& shown) {
        CountingSink counting(shown, pages);
        return engine::RunConversion(job, counting);
    });
}

RunSummary BatchRun::Run() {
    RunSummary summary{0, 0, 0, 0};
    std::int64_t cursor = options_.startPage; // passes the last position after the last book
    bool stopped = false;
    std::deque<std::unique_ptr<Book>> burning;                         // oldest first
    tools::ParallelRuns runs(static_cast<std::size_t>(options_.jobs)); // ends before the books it burns
    for (const BatchEntry& entry : books_) {
        // A book begins only when a burn may start with it: with one job, only
        // once the book before it is done.
        while (static_cast<int>(burning.size()) >= options_.jobs) {
            Finish(*burning.front(), runs, summary);
            burning.pop_front();
        }
        if (stopped || !sink_.GoOn()) break;
        const int pages = decoder::OcrPageCount(entry.book);
        // A book whose pages are all missing takes nothing from the project.
        if (pages < 1) continue;
        auto book = std::make_unique<Book>();
        book->name = entry.name;
        book->path = entry.book.path;
        // Each book's script is a file of its own (another run may convert a book of
        // the same name); kept, it takes the book's name at the end.
        book->kept = options_.workingFolder + "/" + entry.name + ".txt";
        book->script = std::make_unique<OwnScript>(options_.workingFolder);
        const int first = static_cast<int>(cursor);
        cursor += pages;
        if (book->script->Path().empty()) {
            sink_.CannotWrite(book->kept, tools::SystemReason(errno));
            ++summary.failures;
            continue;
        }
        int pagesSeen = 0;
        const int result = Convert(entry, first, book->script->Path(), pagesSeen);
        stopped = result != 0;
        book->converted = result == 0;
        if (book->converted) {
            ++summary.books;
            summary.pages += pagesSeen;
        }
        if (book->converted && options_.burn && IsDjvuName(book->name) && PathExists(book->script->Path()))
            StartBurn(*book, runs, summary);
        if (book->burn)
            burning.push_back(std::move(book));
        else
            Finish(*book, runs, summary);
    }
    // Stop or Exit start no further book; the burns under way end as they would.
    for (auto& book : burning) Finish(*book, runs, summary);
    summary.stopped = stopped;
    return summary;
}

void BatchRun::StartBurn(Book& book, tools::ParallelRuns& runs, RunSummary& summary) {
    tools::RemoveAbandonedBurnCopies();
    auto burn = std::make_unique<tools::BookBurn>(book.path, book.script->Path());
    if (!sink_.AgreeToSplitLinks(book.path, burn->OtherNames())) {
        ++summary.failures;
        return;
    }
    if (!burn->Prepare()) {
        sink_.BurnEnded(*burn, burn->Finish());
        ++summary.failures;
        return;
    }
    sink_.BurnStarted(*burn);
    runs.Add(burn->Job());
    book.burn = std::move(burn);
}

// Ends a book: its burn (waited for), then its script.
void BatchRun::Finish(Book& book, tools::ParallelRuns& runs, RunSummary& summary) {
    if (book.burn) {
        // The runs hand their jobs back in the order of adding: the oldest burn first.
        while (!runs.Take()) sink_.Wait(runs);
        const tools::BurnOutcome outcome = book.burn->Finish();
        // A failure is shown; the batch goes on.
        if (outcome.code == tools::kToolSucceeded)
            ++summary.filesWritten;
        else
            ++summary.failures;
        sink_.BurnEnded(*book.burn, outcome);
        book.burn.reset();
        tools::RemoveAbandonedBurnCopies();
    }
    // Scripts in the temporary folder never stay, converted or not.
    std::string failed;
    if (options_.keepScripts && !book.script->MoveTo(book.kept, failed)) {
        sink_.CannotWrite(failed, tools::SystemReason(errno));
        ++summary.failures;
    } else if (book.converted && options_.keepScripts) {
        summary.filesWritten += options_.html ? 2 : 1; // the script and its HTML page
        if (options_.html) sink_.HtmlKept(options_.workingFolder + "/" + book.name + ".html");
    }
    book.script.reset();
}

} // namespace modes
