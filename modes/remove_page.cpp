#include "modes/remove_page.h"

#include "modes/run_summary.h"

#include "gui/language_pack.h"
#include "gui/message_pump.h"
#include "gui/parallel_jobs_field.h"
#include "gui/platform/prompter.h"
#include "gui/tools/burn.h"
#include "gui/tools/pump_wait.h"
#include "ids/strings.h"
#include "tools/burn_copy.h"
#include "tools/parallel_runs.h"

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace modes {
namespace {

using namespace ids::remove_page;

constexpr int kAnimationId = 1012;
// The longest the GUI thread waits before it looks again at the runs; the wait
// ends at once when a book is done.
constexpr int kPollMilliseconds = 100;

// The page number typed in a field (at most 19 characters, read as a decimal
// integer as far as it goes); 0 when there is none.
int PageField(const std::string& text) {
    return std::atoi(text.substr(0, 19).c_str());
}

} // namespace

RemovePage::RemovePage() : BookListPage(kTemplate, "removeocrSDLG", ids::text::kRemovePageTitle) {}

void RemovePage::onInit() {
    gui::ApplyToDialog(*this, section());
    startPage(ids::text::kFinishButton);
    setText(kStatusLine, "");
    check(kFullRemoval, true);
    limitText(kFromPage, 5);
    limitText(kToPage, 5);
    enableRangeFields();
    gui::ShowParallelJobs(*this, kParallelJobs);
    show(kProgressControls, false);
    acceptFrameDrops(true);
    updateControls();
}

void RemovePage::onDestroy() {
    gui::KeepParallelJobs(*this, kParallelJobs);
    acceptFrameDrops(false);
    BookListPage::onDestroy();
}

void RemovePage::updateControls() {
    const bool books = bookCount() > 0;
    enable(kProcess, books && !busy_);
    enableListButtons();
}

void RemovePage::enableRangeFields() {
    const bool range = !isChecked(kFullRemoval);
    enable(kFromPage, range);
    enable(kToPage, range);
}

void RemovePage::onCommand(int id, int code) {
    if (!onListCommand(id, code) && code == platform::Clicked) {
        if (id == kFullRemoval) enableRangeFields();
        if (id == kProcess && !busy_) OnProcessRemove();
    }
    updateControls();
}

int RemovePage::OnProcessRemove() {
    int firstPage = 0, lastPage = 0;
    if (!isChecked(kFullRemoval)) {
        // Pages count from 1: a field that holds no page number is refused.
        firstPage = PageField(text(kFromPage));
        if (firstPage < 1) {
            platform::MessageBox(this, gui::LangText(ids::text::kInvalidFirstPage),
                                 gui::LangText2(ids::text::kErrorCaption),
                                 platform::MbOk | platform::MbIconError);
            return 0;
        }
        lastPage = PageField(text(kToPage));
        if (lastPage < 1) {
            platform::MessageBox(this, gui::LangText(ids::text::kInvalidEndPage),
                                 gui::LangText2(ids::text::kErrorCaption),
                                 platform::MbOk | platform::MbIconError);
            return 0;
        }
        if (lastPage < firstPage) std::swap(firstPage, lastPage);
    }

    const int jobs = gui::KeepParallelJobs(*this, kParallelJobs);

    acceptFrameDrops(false);
    busy_ = true;
    updateControls();
    gui::PumpMessages();
    show(kProgressControls, true);
    animationOpen(kAnimation, kAnimationId);
    animationPlay(kAnimation);
    const int books = bookCount();
    progressSetRange(kProgress, 0, books);
    progressSetPos(kProgress, 0);

    // The books are worked on by threads of their own, at most `jobs` at once. A
    // book is handed to them only when a thread is free, after its question about
    // hard links (if any) was answered, so that with one job each book is asked
    // about and worked on in turn; messages and counts follow the list's order.
    std::vector<std::string> paths, names;
    for (int i = 0; i < books; ++i) {
        paths.push_back(bookPath(i));
        names.push_back(bookName(i));
    }
    std::vector<std::unique_ptr<tools::BurnCopy>> copies(paths.size());
    std::vector<BookRemoval> removals(paths.size());
    std::vector<char> declined(paths.size(), 0);
    tools::ParallelRuns runs(static_cast<std::size_t>(jobs));
    std::size_t added = 0;
    bool stopping = false;
    auto addBooks = [&] {
        while (added < paths.size() && runs.UnfinishedCount() < static_cast<std::size_t>(jobs)) {
            if (runAbandoned()) stopping = true;
            if (stopping) return;
            const std::size_t i = added++;
            if (runs.AllTaken()) setText(kStatusLine, names[i]);
            copies[i] = std::make_unique<tools::BurnCopy>(paths[i]);
            if (!tools::AgreedToSplitLinks(this, *copies[i], paths[i])) {
                declined[i] = 1;
                runs.Add([](const tools::CancelToken&) {});
                continue;
            }
            runs.Add([&, i](const tools::CancelToken& cancel) {
                removals[i] = RemoveBookText(*copies[i], firstPage, lastPage, &cancel);
            });
        }
    };

    int result = 1;
    bool endedEarly = false; // a failure that ends the whole run (djvused missing)
    RunSummary summary{0, -1, 0, 0};
    addBooks();
    while (!runs.AllTaken()) {
        tools::PumpMessagesWhileRunning(runs, kPollMilliseconds);
        while (auto finished = runs.Take()) {
            const std::size_t i = finished->number;
            copies[i].reset();
            const BookRemoval& removal = removals[i];
            if (finished->end == tools::JobEnd::NotStarted || removal.end == RemovalEnd::Cancelled) continue;
            if (!declined[i] && removal.end == RemovalEnd::Done && finished->end == tools::JobEnd::Ran) {
                ++summary.books;
                ++summary.filesWritten; // the book, saved without the text
            } else {
                result = 0;
                ++summary.failures;
            }
            if (declined[i]) {
                // The person chose to keep the book as it is: nothing to report.
            } else if (removal.end == RemovalEnd::ToolMissing) {
                if (!endedEarly)
                    platform::MessageBox(this, gui::LangText(ids::text::kDjvusedMissing),
                                         gui::LangText2(ids::text::kErrorCaption),
                                         platform::MbOk | platform::MbIconError);
            } else if (removal.end != RemovalEnd::Done) {
                noteFailure(ids::text::kLayerNotRemoved, {paths[i], removal.reason});
            }
            if (!declined[i] &&
                (removal.end == RemovalEnd::ToolMissing || removal.end == RemovalEnd::ScriptFailed)) {
                endedEarly = true;
                stopping = true;
            }
            progressSetPos(kProgress, static_cast<int>(i) + 1);
            if (i + 1 < added && !stopping) setText(kStatusLine, names[i + 1]);
        }
        addBooks();
    }

    busy_ = false;
    progressSetPos(kProgress, 0);
    animationStop(kAnimation);
    animationClose(kAnimation);
    show(kProgressControls, false);
    setText(kStatusLine, "");
    acceptFrameDrops(true);
    updateControls();
    showFailures();
    summary.stopped = summary.books + summary.failures < books && !endedEarly;
    ShowRunSummary(summary);
    return result;
}

} // namespace modes
