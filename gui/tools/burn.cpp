#include "burn.h"

#include "burn_copy.h"

#include "djvused_commands.h"
#include "djvused_progress_window.h"
#include "djvused_reason.h"
#include "ids/strings.h"
#include "language_pack.h"
#include "message_format.h"
#include "message_pump.h"
#include "process_runner.h"
#include "prompter.h"
#include "pump_wait.h"
#include "tool_location.h"
#include "tool_run.h"
#include "tool_worker.h"

#include <optional>

namespace tools {
namespace {

// The GUI thread's poll interval while the worker runs (the wait ends early
// when the worker does), and while a failed burn waits for the user to leave
// the progress window.
constexpr int kWorkerPollMs = 100;
constexpr int kFinishedPollMs = 400;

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

std::string WithReason(const std::string& message, const std::string& reason) {
    return message.empty() || reason.empty() ? message : message + "\n\n" + reason;
}

} // namespace

bool AgreedToSplitLinks(platform::Dialog* owner, const BurnCopy& copy, const std::string& bookPath) {
    const unsigned others = copy.OtherNames();
    if (others == 0) return true;
    const std::string question =
        FormatMessage(gui::LangText(ids::text::kHardLinkQuestion), {bookPath, std::to_string(others)});
    return platform::MessageBox(owner, question, gui::LangText2(ids::text::kWarningCaption),
                                platform::MbYesNo | platform::MbIconWarning) == platform::IdYes;
}

int fnBurnDjvuFile(platform::Dialog* owner, const std::string& bookPath, const std::string& scriptPath) {
    const std::string directory = DjvusedDirectory();
    RemoveAbandonedBurnCopies();
    BurnCopy copy(bookPath);
    if (!AgreedToSplitLinks(owner, copy, bookPath)) return 0;
    if (!copy.Prepare()) {
        platform::MessageBox(owner, WithReason(FailureText(kToolFault, directory, bookPath), copy.Reason()),
                             gui::LangText2(ids::text::kErrorCaption),
                             platform::MbOk | platform::MbIconError);
        return 0;
    }
    ToolWorker worker(
        ToolRun{directory, kDjvusedProgram, DjvusedScriptArguments(scriptPath, copy.WorkPath())});

    DjvusedProgressWindow window;
    if (window.createModeless(owner)) window.setText(DjvusedProgressWindow::kFileLine, bookPath);
    // The window's Cancel ends this run and no other.
    window.SetCancelToken(&worker.Token());

    if (worker.Start()) {
        while (worker.Running()) {
            gui::PumpMessages();
            PumpMessagesWhileRunning(worker, kWorkerPollMs);
        }
        worker.Join();
    }
    window.SetCancelToken(nullptr);
    int result = worker.Result().code;
    const std::optional<std::string>& output = worker.Result().output;
    window.SetToolOutput(output ? &*output : nullptr);

    // The burned copy replaces the book only after a clean run. The message says
    // why a burn failed: djvused's reason, or the system's.
    std::string reason = result == kToolFailed && output ? DjvusedReason(*output) : std::string();
    if (result == kToolSucceeded && !copy.Commit()) {
        result = kToolFault;
        reason = copy.Reason();
    }
    if (result == kToolCancelled)
        copy.DiscardLater();
    else
        copy.Discard();
    const std::string failure = WithReason(FailureText(result, directory, bookPath), reason);
    if (!failure.empty()) {
        if (window.exists()) window.sendMessage(WM_DJVUSED_FINISHED);
        platform::MessageBox(owner, failure, gui::LangText2(ids::text::kErrorCaption),
                             platform::MbOk | platform::MbIconError);
        // The user may look at the errors; the window's Exit ends the wait.
        while (window.exists() && !window.CancelPressed()) {
            gui::PumpMessages();
            ReapAbandonedChildren();
            PumpMessagesFor(kFinishedPollMs);
        }
    }
    if (window.exists()) window.destroy();
    window.SetToolOutput(nullptr);
    RemoveAbandonedBurnCopies();
    return failure.empty() ? 1 : 0;
}

} // namespace tools
