#include "djvused_progress_window.h"

#include "error_window.h"
#include "ids/strings.h"
#include "language_pack.h"
#include "process_runner.h"

namespace tools {

std::atomic<int> bProgressCancel{0};

namespace {

DjvusedProgressWindow* progressWindow = nullptr;
const std::string* toolOutput = nullptr;

} // namespace

DjvusedProgressWindow* CurrentProgressWindow() {
    return progressWindow;
}
const std::string* CurrentToolOutput() {
    return toolOutput;
}
void SetCurrentToolOutput(const std::string* output) {
    toolOutput = output;
}

void DjvusedProgressWindow::onInit() {
    gui::ApplyToDialog(*this, "djvused_DLG");
    if (animationOpen(kAnimation, 1010)) animationPlay(kAnimation);
    enable(kViewErrors, false);
    bProgressCancel.store(0);
    progressWindow = this;
}

void DjvusedProgressWindow::onCommand(int id, int code) {
    if (code != platform::Clicked) return;
    // The window stays open after Cancel: the burn closes it when it is done.
    if (id == kCancel) bProgressCancel.store(1);
    if (id == kViewErrors && toolOutput) {
        ErrorWindow errors(*toolOutput);
        errors.runModal(this);
    }
}

long DjvusedProgressWindow::onMessage(int message, long, long) {
    if (message != WM_DJVUSED_FINISHED) return 0;
    animationStop(kAnimation);
    if (toolOutput) enable(kViewErrors, true);
    setText(kCancel, gui::LangText(ids::text::kExitButton));
    return 0;
}

void DjvusedProgressWindow::onDestroy() {
    animationClose(kAnimation);
    if (progressWindow == this) progressWindow = nullptr;
}

} // namespace tools
