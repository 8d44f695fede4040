#include "remove_page.h"

#include "run_summary.h"

#include "djvused_keeping_alive.h"
#include "path_names.h"

#include "burn_copy.h"
#include "djvused_commands.h"
#include "ids/strings.h"
#include "language_pack.h"
#include "message_pump.h"
#include "process_runner.h"
#include "prompter.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
    show(kProgressControls, false);
    acceptFrameDrops(true);
    updateControls();
}

void RemovePage::onDestroy() {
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
    RunSummary summary{0, -1, 0, 0};
    for (int i = 0; i < books && !runAbandoned(); ++i) {
        setText(kStatusLine, bookName(i));
        if (!removeFromBook(i, firstPage, lastPage)) {
            result = 0;
            ++summary.failures;
            break;
        }
        ++summary.books;
        ++summary.filesWritten; // the book, saved without the text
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
    summary.stopped = summary.books + summary.failures < books && result;
    ShowRunSummary(summary);
    return result;
}

bool RemovePage::removeFromBook(int index, int firstPage, int lastPage) {
    const std::string book = bookPath(index);
    std::string script;
    if (firstPage != 0) {
        script = FolderWithSlash(book) + kRangeScriptName;
        std::error_code error;
        std::filesystem::remove(script, error);
        std::FILE* file = std::fopen(script.c_str(), "w");
        if (!file) return false;
        const std::string text = RangeRemovalScript(firstPage, lastPage);
        const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        if (std::fclose(file) != 0 || !written) {
            std::filesystem::remove(script, error);
            return false;
        }
    }

    // djvused saves over the file it works on: it works on a copy, which
    // replaces the book only after a clean run.
    tools::BurnCopy copy(book);
    int result = tools::kToolFailed;
    if (copy.Prepare()) {
        const std::string arguments = script.empty() ? tools::DjvusedRemoveTextArguments(copy.WorkPath())
                                                     : tools::DjvusedScriptArguments(script, copy.WorkPath());
        std::optional<std::string> output;
        result = RunDjvusedKeepingAlive(arguments, tools::kToolOutputLimit, output);
        if (result == tools::kToolSucceeded)
            copy.Commit();
        else
            copy.Discard();
    }
    if (!script.empty()) {
        std::error_code error;
        std::filesystem::remove(script, error);
    }
    if (result == tools::kToolNotStarted) {
        platform::MessageBox(this, gui::LangText(ids::text::kDjvusedMissing),
                             gui::LangText2(ids::text::kErrorCaption),
                             platform::MbOk | platform::MbIconError);
        return false;
    }
    return true;
}

} // namespace modes
