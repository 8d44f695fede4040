/*
 * Runs the extract page. onInit loads the extract settings into the controls, and onDestroy writes
 * them back. OnProcessExtract reads the controls into the settings and checks the output folder.
 * It then swaps the options for the progress controls and extracts the books on a pool of parallel
 * runs, with at most the parallel-jobs count running at once. Each finished book is handled on the
 * GUI thread: its failures are noted, its HTML is optionally compressed and it is counted. At the
 * end the controls come back, the collected failures are shown and a summary reports books, files
 * and failures.
 */
#include "modes/extract_page.h"

#include "modes/run_summary.h"

#include "modes/book_extraction.h"

#include "gui/tools/pump_wait.h"
#include "tools/message_format.h"
#include "tools/parallel_runs.h"

#include "gui/choosers.h"
#include "gui/enter_folder.h"
#include "gui/language_pack.h"
#include "gui/message_pump.h"
#include "gui/parallel_jobs_field.h"
#include "gui/platform/prompter.h"
#include "gui/settings.h"
#include "gui/tools/configure_zip.h"
#include "ids/strings.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <utility>

namespace modes {
namespace {

using namespace ids::extract_page;

constexpr int kAnimationId = 1012;

// The longest the GUI thread waits before it looks again at the runs; the wait
// ends at once when a book is done.
constexpr int kPollMilliseconds = 100;

} // namespace

ExtractPage::ExtractPage() : BookListPage(kTemplate, "extractocrSDLG", ids::text::kExtractPageTitle) {}

void ExtractPage::onInit() {
    gui::ApplyToDialog(*this, section());
    startPage(ids::text::kFinishButton);
    limitText(kOutputFolder, 254);
    progressSetPos(kProgress, 0);
    setText(kStatusLine, "");
    gui::ReadExtractSettings();
    const gui::ExtractSettings& settings = gui::AppSettings().extract;
    setText(kOutputFolder, settings.outputPath);
    check(kConvertHtml, settings.convertHtml != 0);
    check(kCompressHtml, settings.zipHtml != 0);
    check(kWriteHocr, settings.writeHocr != 0);
    check(kWriteAlto, settings.writeAlto != 0);
    // The range box always starts unchecked, so the enableRangeFields call below empties and
    // disables From and To.
    check(kPageRange, false);
    gui::ShowParallelJobs(*this, kParallelJobs);
    enableRangeFields();
    // The archiver settings are read first because enableCompression enables Compress HTML only
    // when an archiver is configured.
    gui::ReadArchiverSettings();
    enableCompression();
    showOptions(true);
    acceptFrameDrops(true);
    updateControls();
}

void ExtractPage::onDestroy() {
    // The controls are read into the settings before those settings are written, so the last edits
    // are kept.
    readControls();
    gui::WriteExtractSettings();
    gui::KeepParallelJobs(*this, kParallelJobs);
    acceptFrameDrops(false);
    BookListPage::onDestroy();
}

void ExtractPage::readControls() {
    gui::ExtractSettings& settings = gui::AppSettings().extract;
    settings.outputPath = text(kOutputFolder);
    settings.convertHtml = isChecked(kConvertHtml) ? 1 : 0;
    settings.zipHtml = isChecked(kCompressHtml) ? 1 : 0;
    settings.writeHocr = isChecked(kWriteHocr) ? 1 : 0;
    settings.writeAlto = isChecked(kWriteAlto) ? 1 : 0;
}

void ExtractPage::updateControls() {
    const bool books = bookCount() > 0;
    // Process needs at least one book and an output folder, and stays off during a run.
    enable(kProcess, books && !text(kOutputFolder).empty() && !busy_);
    enableListButtons();
}

void ExtractPage::showOptions(bool on) {
    show(kOptionControls, on);
    show(kProgressControls, !on);
}

void ExtractPage::enableRangeFields() {
    const bool on = isChecked(kPageRange);
    if (!on) {
        setText(kFromPage, "");
        setText(kToPage, "");
    }
    enable(kFromPage, on);
    enable(kToPage, on);
}

void ExtractPage::enableCompression() {
    enable(kCompressHtml, tools::ArchiverConfigured());
}

void ExtractPage::onCommand(int id, int code) {
    // BookListPage handles its list commands first, and only clicks it leaves reach the switch.
    // updateControls runs after every command, whether handled or not.
    if (!onListCommand(id, code) && code == platform::Clicked) {
        switch (id) {
        case kBrowse: {
            std::string folder;
            if (gui::BrowseForFolder(this, text(kOutputFolder), folder)) setText(kOutputFolder, folder);
            break;
        }
        case kPageRange:
            enableRangeFields();
            break;
        case kConfigureZip:
            tools::ConfigureZip(this);
            enableCompression();
            break;
        case kProcess:
            // busy_ keeps a click handled while a run pumps messages from starting a second run.
            if (!busy_) OnProcessExtract();
            break;
        default:
            break;
        }
    }
    updateControls();
}

int ExtractPage::OnProcessExtract() {
    readControls();
    const gui::ExtractSettings& settings = gui::AppSettings().extract;
    const std::string outputFolder = settings.outputPath;
    // If the folder can't be entered, the run doesn't start and 0 is returned.
    if (!gui::EnterFolder(outputFolder)) {
        platform::MessageBox(this, gui::LangText(ids::text::kOutputFolderMissing),
                             gui::LangText2(ids::text::kErrorCaption),
                             platform::MbOk | platform::MbIconError);
        return 0;
    }
    ExtractOptions options;
    options.outputFolder = outputFolder;
    // Without the range box the options keep their own first and last page values.
    if (isChecked(kPageRange)) {
        options.firstPage = intValue(kFromPage);
        options.lastPage = intValue(kToPage);
    }
    options.html = settings.convertHtml != 0;
    options.hocr = settings.writeHocr != 0;
    options.alto = settings.writeAlto != 0;
    // The returned count sizes the pool and caps how many books run at once.
    const int jobs = gui::KeepParallelJobs(*this, kParallelJobs);

    // Frame drops are refused and busy_ is set before any messages are pumped, so a drop or a
    // second Process can't change the list during the run.
    acceptFrameDrops(false);
    busy_ = true;
    updateControls();
    showOptions(false);
    gui::PumpMessages();
    animationOpen(kAnimation, kAnimationId);
    animationPlay(kAnimation);
    const int books = bookCount();
    progressSetRange(kProgress, 0, books);
    progressSetPos(kProgress, 0);
    setText(kStatusLine, "");

    // The books are extracted on threads of their own, at most `jobs` at once;
    // their messages and counts are taken in the order of the list.
    std::vector<std::string> paths, names;
    for (int i = 0; i < books; ++i) {
        paths.push_back(bookPath(i));
        names.push_back(bookName(i));
    }
    // Each slot is written only by the job for book i and read only after Take hands that job
    // back.
    std::vector<BookExtraction> results(paths.size());
    tools::ParallelRuns runs(static_cast<std::size_t>(jobs));
    std::size_t added = 0;
    bool stopping = false, toolMissing = false;
    // A book is handed to the threads only when one is free for it, so that Exit
    // (or a missing djvused) starts no further book: the books in hand are
    // finished and the run ends with no djvused left running.
    auto addBooks = [&] {
        // E.g. with 3 jobs and 10 books, the first call adds books 0 to 2, and each later call
        // tops the pool back up to 3 unfinished runs.
        while (added < paths.size() && runs.UnfinishedCount() < static_cast<std::size_t>(jobs)) {
            if (runAbandoned()) stopping = true;
            if (stopping) return;
            const std::size_t i = added++;
            // A newly added book is named only when no earlier book is still pending; otherwise
            // the status line follows the finished books below.
            if (runs.AllTaken()) setText(kStatusLine, names[i]);
            // The job captures the vectors and options by reference; they outlive it because the
            // loop below waits until every added job has been taken.
            runs.Add([&, i](const tools::CancelToken& cancel) {
                results[i] =
                    ExtractBookFiles(options, paths[i], names[i], DjvusedRunWithToken(cancel), &cancel);
            });
        }
    };

    int result = 1;
    RunSummary summary{0, -1, 0, 0};
    addBooks();
    // The loop ends only when every added book is taken back. Once stopping is set, addBooks adds
    // no more, so the loop just drains the books already in hand.
    while (!runs.AllTaken()) {
        tools::PumpMessagesWhileRunning(runs, kPollMilliseconds);
        while (auto finished = runs.Take()) {
            const std::size_t i = finished->number;
            const BookExtraction& book = results[i];
            // A book that never started or was cancelled is counted neither as done nor as failed;
            // it only makes the run count as stopped.
            if (finished->end == tools::JobEnd::NotStarted || book.cancelled) continue;
            for (const ExtractFailure& failure : book.failures) noteFailure(failure);
            // Compression needs the Compress HTML setting as well as an archiver path and
            // extension in the common settings.
            if (!book.htmlPath.empty() && settings.zipHtml) {
                const gui::CommonSettings& common = gui::AppSettings().common;
                if (!common.archiverPath.empty() && !common.archiverExtension.empty())
                    tools::CompressHtml(this, book.htmlPath);
            }
            if (book.whole && finished->end == tools::JobEnd::Ran) {
                ++summary.books;
                // The text file, and the HTML, hOCR and ALTO files asked for.
                summary.filesWritten += 1 + options.html + options.hocr + options.alto;
            } else {
                // A partly read book, or one whose job didn't run to its end, makes the result 0
                // and counts as a failure.
                result = 0;
                ++summary.failures;
            }
            // The message appears once, for the first book that reports djvused missing.
            if (book.toolMissing && !toolMissing) {
                // Without djvused no other book can be read: the run ends here.
                toolMissing = true;
                stopping = true;
                platform::MessageBox(this, gui::LangText(ids::text::kDjvusedMissing),
                                     gui::LangText2(ids::text::kErrorCaption),
                                     platform::MbOk | platform::MbIconError);
            }
            // The bar moves to the finished book's place in the list, e.g. index 4 sets it to 5.
            progressSetPos(kProgress, static_cast<int>(i) + 1);
            // The status line moves on to the next book only if it has been added and the run
            // isn't stopping.
            if (i + 1 < added && !stopping) setText(kStatusLine, names[i + 1]);
        }
        addBooks();
    }

    animationStop(kAnimation);
    animationClose(kAnimation);
    progressSetPos(kProgress, 0);
    setText(kStatusLine, "");
    busy_ = false;
    showOptions(true);
    acceptFrameDrops(true);
    updateControls();
    showFailures();
    // Books that were never started or were cancelled leave done plus failed short of the list,
    // e.g. 10 books with 6 done and 1 failed count as stopped.
    summary.stopped = summary.books + summary.failures < books;
    ShowRunSummary(summary);
    return result;
}

void ExtractPage::noteFailure(const ExtractFailure& failure) {
    // The CannotWriteFile text also serves for any problem value outside the cases below.
    int textId = ids::text::kCannotWriteFile;
    switch (failure.problem) {
    case ExtractProblem::CannotWriteFile:
        textId = ids::text::kCannotWriteFile;
        break;
    case ExtractProblem::CannotReadBook:
        textId = ids::text::kCannotReadBook;
        break;
    case ExtractProblem::PagesNotRead:
        textId = ids::text::kPagesNotRead;
        break;
    case ExtractProblem::HtmlConversionFailed:
        textId = ids::text::kHtmlConversionFailed;
        break;
    case ExtractProblem::MarkupConversionFailed:
        textId = ids::text::kMarkupConversionFailed;
        break;
    }
    // The pack's message is filled in with the failure's values and kept for showFailures once the
    // run is over.
    failures_.push_back(tools::FormatMessage(gui::LangText(textId), failure.values));
}

} // namespace modes
