/*
 * Tracks the open progress window in a file-level pointer, set in onInit and cleared in onDestroy,
 * so CurrentToolOutput can reach its output. Cancel sets a flag and cancels the token's run, if a
 * token is set. WM_DJVUSED_FINISHED switches the window to its finished state. View errors shows
 * the output in a modal ErrorWindow.
 */
#include "gui/tools/djvused_progress_window.h"

#include "gui/language_pack.h"
#include "gui/tools/error_window.h"
#include "ids/strings.h"
#include "tools/tool_run.h"

namespace tools {
namespace {

DjvusedProgressWindow* progressWindow = nullptr;

} // namespace

DjvusedProgressWindow* CurrentProgressWindow() {
    return progressWindow;
}
const std::string* CurrentToolOutput() {
    return progressWindow ? progressWindow->ToolOutput() : nullptr;
}

void DjvusedProgressWindow::onInit() {
    gui::ApplyToDialog(*this, "djvused_DLG");
    // The animation plays only if it could be opened.
    if (animationOpen(kAnimation, 1010)) animationPlay(kAnimation);
    enable(kViewErrors, false);
    // Reset on every creation, so a press in an earlier showing does not carry over.
    cancelPressed_ = false;
    progressWindow = this;
}

void DjvusedProgressWindow::onCommand(int id, int code) {
    if (code != platform::Clicked) return;
    // The window stays open after Cancel: the burn closes it when it is done.
    if (id == kCancel) {
        cancelPressed_ = true;
        if (cancel_) cancel_->Cancel();
    }
    if (id == kViewErrors && toolOutput_) {
        ErrorWindow errors(*toolOutput_);
        errors.runModal(this);
    }
}

long DjvusedProgressWindow::onMessage(int message, long, long) {
    if (message != WM_DJVUSED_FINISHED) return 0;
    animationStop(kAnimation);
    if (toolOutput_) enable(kViewErrors, true);
    setText(kCancel, gui::LangText(ids::text::kExitButton));
    return 0;
}

void DjvusedProgressWindow::onDestroy() {
    animationClose(kAnimation);
    // Only the window that registered itself clears the pointer, so a newer window stays current.
    if (progressWindow == this) progressWindow = nullptr;
}

} // namespace tools
