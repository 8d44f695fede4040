#include "batch_run.h"

#include "burn_copy.h"
#include "djvused_reason.h"
#include "driver.h"
#include "engine_ui.h"
#include "job_options.h"
#include "own_script.h"
#include "path_names.h"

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

// The engine reports through process-wide hooks: for the length of one pass they
// lead to the progress the sink gave, counting the pages on the way.
class EngineReports final : public ConversionProgress {
  public:
    EngineReports(ConversionProgress& shown, int& pages)
        : shown_(shown), pages_(pages), saved_(engine::Ui()) {
        pages_ = 0;
        current = this;
        engine::Ui().reportMessage = [](const char* text) { current->Message(text); };
        engine::Ui().setPageTotal = [](int total) { current->PageTotal(total); };
        engine::Ui().stepPage = [] { return current->StepPage() ? 1 : 0; };
    }
    ~EngineReports() override {
        engine::Ui() = saved_;
        current = nullptr;
    }
    EngineReports(const EngineReports&) = delete;
    EngineReports& operator=(const EngineReports&) = delete;

    void Message(const char* text) override { shown_.Message(text); }
    void PageTotal(int total) override { shown_.PageTotal(total); }
    bool StepPage() override {
        ++pages_;
        return shown_.StepPage();
    }

  private:
    static inline EngineReports* current = nullptr;
    ConversionProgress& shown_;
    int& pages_;
    engine::EngineUi saved_;
};

} // namespace

BatchRun::BatchRun(std::vector<BatchEntry> books, BatchOptions options, BatchSink& sink)
    : books_(std::move(books)), options_(std::move(options)), sink_(sink) {
    if (options_.jobs < 1) options_.jobs = 1;
}

// The one call of the conversion engine: the book's run of the project, from
// `firstPosition`, into `scriptPath`. -1 when the engine refused the job (it has
// shown why); else the sink's result of the pass, with the pages it went through.
int BatchRun::Convert(const BatchEntry& entry, int firstPosition, const std::string& scriptPath, int& pages) {
    const decoder::BatchBook& book = entry.book;
    const int lastPosition = firstPosition + decoder::OcrPageCount(book) - 1;
    engine::SetTextLevel(options_.textLevel);
    if (!engine::SetJobOptions(1, 0, options_.ignoreUnrecognized, options_.plainHyphenation,
                               options_.projectFolder, scriptPath, book.scaleNumerator, book.scaleDenominator,
                               options_.directUtf8))
        return -1;
    const bool html = options_.keepScripts && options_.html;
    return sink_.Convert(entry.name, [&](ConversionProgress& progress) {
        EngineReports reports(progress, pages);
        return engine::RunConversion(0, firstPosition, lastPosition,
                                     static_cast<int>(book.missingPages.size()), book.missingPages.data(),
                                     html);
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
        if (result < 0) {
            ++summary.failures;
            continue;
        }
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
