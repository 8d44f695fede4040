/*
 * BurnDjvuFile clears abandoned burn copies, asks about extra hard links, prepares a BookBurn and
 * opens a BurnView while RunBurn works. RunBurn is given BurnView::Wait as its GUI-thread wait,
 * and End then reports the outcome. The progress window holds raw pointers to the burn's cancel
 * token and to the outcome's output. So BurnView clears both before the burn or its own copy of
 * the outcome can go away.
 */
#include "gui/tools/burn.h"

#include "tools/burn_copy.h"

#include "gui/language_pack.h"
#include "gui/message_pump.h"
#include "gui/platform/prompter.h"
#include "gui/tools/pump_wait.h"
#include "ids/strings.h"
#include "tools/message_format.h"
#include "tools/process_runner.h"
#include "tools/tool_location.h"
#include "tools/tool_run.h"

#include <optional>

namespace tools {
namespace {

// The GUI thread's poll interval while the worker runs (the wait ends early
// when the worker does), and while a failed burn waits for the user to leave
// the progress window.
constexpr int kWorkerPollMs = 100;
constexpr int kFinishedPollMs = 400;

// Returns an empty string only for kToolSucceeded, so an empty result is how callers tell a clean
// burn from a failed one.
std::string FailureText(int result, const std::string& directory, const std::string& bookPath) {
    switch (result) {
    case kToolSucceeded:
        return {};
    case kToolCancelled:
        return gui::LangText(ids::text::kCancelledByUser);
    case kToolNotStarted:
        return FormatMessage(gui::LangText(ids::text::kCannotStartTool), {kDjvusedProgram, directory});
    // A fault inside the runner is a failed burn as much as a djvused error is.
    default:
        return FormatMessage(gui::LangText(ids::text::kBurnFailed), {bookPath});
    }
}

// A reason is added, after a blank line, only to a non-empty message. A clean burn therefore stays
// "" even when the outcome carries a reason.
std::string WithReason(const std::string& message, const std::string& reason) {
    return message.empty() || reason.empty() ? message : message + "\n\n" + reason;
}

void ShowError(platform::Dialog* owner, const std::string& text) {
    platform::MessageBox(owner, text, gui::LangText2(ids::text::kErrorCaption),
                         platform::MbOk | platform::MbIconError);
}

} // namespace

std::string BurnFailureText(const BookBurn& burn, const BurnOutcome& outcome) {
    return WithReason(FailureText(outcome.code, burn.Directory(), burn.BookPath()), outcome.reason);
}

void ShowBurnFailure(platform::Dialog* owner, const BookBurn& burn, const BurnOutcome& outcome) {
    ShowError(owner, BurnFailureText(burn, outcome));
}

// The file line is set only if the modeless window was created, but the token is handed over
// either way. End and the destructor clear it again.
BurnView::BurnView(platform::Dialog* owner, BookBurn& burn) : owner_(owner), burn_(burn) {
    if (window_.createModeless(owner)) window_.setText(DjvusedProgressWindow::kFileLine, burn.BookPath());
    // The window's Cancel ends this run and no other.
    window_.SetCancelToken(&burn.Token());
}

// Drops the window's pointers into the burn and into outcome_ so the window keeps neither once the
// view ends.
BurnView::~BurnView() {
    window_.SetCancelToken(nullptr);
    if (window_.exists()) window_.destroy();
    window_.SetToolOutput(nullptr);
}

// Static, so RunBurn can call it without a view. It handles pending events first, then sleeps up
// to kWorkerPollMs or until a parallel job ends.
void BurnView::Wait(ParallelRuns& runs) {
    gui::PumpMessages();
    PumpMessagesWhileRunning(runs, kWorkerPollMs);
}

bool BurnView::End(const BurnOutcome& outcome) {
    // The member copy owns the output whose address the window gets below, so that pointer stays
    // valid until the window is destroyed.
    outcome_ = outcome;
    // With no token, the button (Exit after the finished message) only sets the pressed flag that
    // the loop below watches.
    window_.SetCancelToken(nullptr);
    window_.SetToolOutput(outcome_.output ? &*outcome_.output : nullptr);
    const std::string failure = BurnFailureText(burn_, outcome_);
    if (!failure.empty()) {
        // This stops the animation, enables View errors when output exists and renames Cancel to
        // Exit.
        if (window_.exists()) window_.sendMessage(WM_DJVUSED_FINISHED);
        ShowError(owner_, failure);
        // The user may look at the errors; the window's Exit ends the wait.
        while (window_.exists() && !window_.CancelPressed()) {
            gui::PumpMessages();
            ReapAbandonedChildren();
            PumpMessagesFor(kFinishedPollMs);
        }
    }
    if (window_.exists()) window_.destroy();
    window_.SetToolOutput(nullptr);
    return failure.empty();
}

bool AgreedToSplitLinks(platform::Dialog* owner, const BurnCopy& copy, const std::string& bookPath) {
    return AgreedToSplitLinks(owner, copy.OtherNames(), bookPath);
}

bool AgreedToSplitLinks(platform::Dialog* owner, unsigned others, const std::string& bookPath) {
    // No other names means nothing to ask. With 2 others, the path and "2" fill the question, and
    // only Yes goes on.
    if (others == 0) return true;
    const std::string question =
        FormatMessage(gui::LangText(ids::text::kHardLinkQuestion), {bookPath, std::to_string(others)});
    return platform::MessageBox(owner, question, gui::LangText2(ids::text::kWarningCaption),
                                platform::MbYesNo | platform::MbIconWarning) == platform::IdYes;
}

int BurnDjvuFile(platform::Dialog* owner, const std::string& bookPath, const std::string& scriptPath) {
    RemoveAbandonedBurnCopies();
    BookBurn burn(bookPath, scriptPath);
    // Declining returns 0 without an error message, since the person chose it.
    if (!AgreedToSplitLinks(owner, burn.OtherNames(), bookPath)) return 0;
    if (!burn.Prepare()) {
        // A failed copy is reported with Finish's outcome, and the progress window never opens.
        ShowBurnFailure(owner, burn, burn.Finish());
        return 0;
    }
    bool clean = false;
    {
        // The view lives in its own block so its destructor closes the window before the final
        // cleanup of abandoned copies.
        BurnView view(owner, burn);
        RunBurn(burn, BurnView::Wait);
        clean = view.End(burn.Finish());
    }
    RemoveAbandonedBurnCopies();
    return clean ? 1 : 0;
}

} // namespace tools
