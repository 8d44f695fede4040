#include "remove_page.h"

#include "run_summary.h"

#include "djvused_keeping_alive.h"
#include "path_names.h"

#include "burn.h"
#include "burn_copy.h"
#include "djvused_commands.h"
#include "djvused_reason.h"
#include "ids/strings.h"
#include "language_pack.h"
#include "message_pump.h"
#include "parallel_jobs_field.h"
#include "process_runner.h"
#include "prompter.h"
#include "work_files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <utility>

namespace modes {
namespace {

using namespace ids::remove_page;

constexpr int kAnimationId = 1012;

// The page number typed in a field (at most 19 characters, read as a decimal
// integer as far as it goes); 0 when there is none.
int PageField(const std::string& text) {
    return std::atoi(text.substr(0, 19).c_str());
}

} // namespace

std::string RangeRemovalScript(int firstPage, int lastPage) {
    std::string script;
    for (int page = firstPage; page <= lastPage; ++page)
        script +=
            "\n# -------------------------------------\nselect " + std::to_string(page) + "\nremove-txt\n";
    return script + "\n\nsave\n";
}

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

    int result = 1;
    bool endedEarly = false; // a failure that ends the whole run (djvused missing)
    RunSummary summary{0, -1, 0, 0};
    for (int i = 0; i < books && !runAbandoned(); ++i) {
        setText(kStatusLine, bookName(i));
        const Removal removal = removeFromBook(i, firstPage, lastPage);
        if (removal == Removal::Done) {
            ++summary.books;
            ++summary.filesWritten; // the book, saved without the text
        } else {
            result = 0;
            ++summary.failures;
        }
        if (removal == Removal::EndRun) {
            endedEarly = true;
            break;
        }
        progressSetPos(kProgress, i + 1);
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

RemovePage::Removal RemovePage::removeFromBook(int index, int firstPage, int lastPage) {
    const std::string book = bookPath(index);
    // djvused saves over the file it works on: it works on a copy, which
    // replaces the book only after a clean run.
    tools::BurnCopy copy(book);
    if (!tools::AgreedToSplitLinks(this, copy, book)) return Removal::Failed;

    // Each run has a script of its own, so that two runs never read each other's.
    std::string script;
    if (firstPage != 0) {
        script = tools::CreateWorkFile(tools::TemporaryFolder(), ".txt");
        std::FILE* file = script.empty() ? nullptr : std::fopen(script.c_str(), "w");
        if (!file) {
            noteFailure(ids::text::kLayerNotRemoved, {book, tools::SystemReason(errno)});
            if (!script.empty()) ::unlink(script.c_str());
            return Removal::EndRun;
        }
        const std::string text = RangeRemovalScript(firstPage, lastPage);
        const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        const int error = errno;
        if (std::fclose(file) != 0 || !written) {
            noteFailure(ids::text::kLayerNotRemoved, {book, tools::SystemReason(written ? errno : error)});
            ::unlink(script.c_str());
            return Removal::EndRun;
        }
    }

    int result = tools::kToolFault;
    std::string reason;
    if (copy.Prepare()) {
        const std::vector<std::string> arguments =
            script.empty() ? tools::DjvusedRemoveTextArguments(copy.WorkPath())
                           : tools::DjvusedScriptArguments(script, copy.WorkPath());
        std::optional<std::string> output;
        result = RunDjvusedKeepingAlive(arguments, tools::kToolOutputLimit, output);
        if (result == tools::kToolSucceeded && !copy.Commit()) {
            result = tools::kToolFault;
            reason = copy.Reason();
        } else if (result != tools::kToolSucceeded) {
            reason = tools::DjvusedReason(output ? *output : std::string());
        }
        copy.Discard();
    } else {
        reason = copy.Reason();
    }
    if (!script.empty()) ::unlink(script.c_str());
    if (result == tools::kToolNotStarted) {
        platform::MessageBox(this, gui::LangText(ids::text::kDjvusedMissing),
                             gui::LangText2(ids::text::kErrorCaption),
                             platform::MbOk | platform::MbIconError);
        return Removal::EndRun;
    }
    if (result != tools::kToolSucceeded) {
        noteFailure(ids::text::kLayerNotRemoved, {book, reason});
        return Removal::Failed;
    }
    return Removal::Done;
}

} // namespace modes
