/*
 * Runs a conversion job inside a modal progress dialog. onInit posts a start command, and start
 * then runs an optional test pass followed by the real pass. Each pass uses a DialogSink that
 * sends engine messages to the error list and failures to message boxes, and steps the progress
 * bar once per file. The sink also passes Stop through stepFile to the engine's Cancelled check.
 * Exit stays disabled while a pass runs. RunConversionDialog returns the outcome and marks a run
 * as interrupted when the dialog ended with a nonzero code or Stop was pressed.
 */
#include "modes/conversion_dialog.h"

#include "engine/conversion_sink.h"
#include "engine/driver.h"
#include "gui/language_pack.h"
#include "gui/message_pump.h"
#include "gui/platform/prompter.h"
#include "ids/controls.h"
#include "ids/strings.h"
#include "modes/engine_messages.h"

#include <QColor>

#include <cstring>

namespace modes {
namespace {

enum Control : int {
    kFileLine = ids::conversion_progress::kFileLine,
    kStatus = ids::conversion_progress::kStatus,
    kProgress = ids::conversion_progress::kProgress,
    kErrorList = ids::conversion_progress::kErrors,
    kStop = ids::conversion_progress::kStop,
    kExit = ids::conversion_progress::kExit,
};
// Posted to itself once the window is on screen: the work starts then.
constexpr int kStartCommand = 0x3E00;

void ShowFailure(const std::string& text) {
    platform::MessageBox(nullptr, text, gui::LangText2(ids::text::kErrorCaption),
                         platform::MbOk | platform::MbIconError);
}

// The engine's messages go to the dialog's error list, one line each; a run that
// cannot start is shown in a box; each file steps the progress bar, and Stop
// ends the run before the next file.
class DialogSink : public engine::ConversionSink {
  public:
    explicit DialogSink(ConversionDialog& dialog) : dialog_(dialog) {}

    void Message(const std::string& text) override {
        // Pumping messages after each line keeps the window painted and lets a click on Stop
        // arrive while the engine works.
        dialog_.addLine(engine::OneLine(LocalEngineText(text)));
        gui::PumpMessages();
    }
    void Failure(const std::string& text) override { ShowFailure(LocalEngineText(text)); }
    void Progress(int file, int files) override {
        // A call with file 0 only announces the total. A total of 0 or less leaves the bar's range
        // as it was.
        if (file == 0) {
            if (files > 0) dialog_.setTotal(files);
            return;
        }
        gui::PumpMessages();
        // Once stepFile returns false after Stop, running_ stays false, so every later Cancelled
        // call reports true.
        running_ = dialog_.stepFile();
    }
    bool Cancelled() override { return !running_; }

  private:
    ConversionDialog& dialog_;
    bool running_ = true;
};

} // namespace

bool CheckJob(engine::ConversionJob& job) {
    std::string problem;
    if (engine::CheckConversionJob(job, problem)) return true;
    ShowFailure(problem);
    return false;
}

void ConversionDialog::onInit() {
    gui::ApplyToDialog(*this, "process_DLG");
    enable(kStop, true);
    enable(kExit, false);
    // These are reset each time the dialog opens, so a dialog object can be shown again.
    stopped_ = false;
    widestLine_ = 0;
    setText(kFileLine, request_.fileLine);
    postCommand(kStartCommand);
    focus(kStop);
}

void ConversionDialog::onCommand(int id, int code) {
    if (id == kStartCommand) {
        start();
    } else if (id == kStop && code == platform::Clicked) {
        // Stop only sets a flag. The engine sees it at its next file, through stepFile and
        // Cancelled.
        stopped_ = true;
        enable(kStop, false);
        enable(kExit, true);
    } else if ((id == kExit || id == platform::IdOk) && code == platform::Clicked) {
        // Escape and the close box send this too: while a pass runs the
        // driver is inside this dialog, so only Stop may end it then.
        if (isEnabled(kExit)) endDialog(1);
    }
}

void ConversionDialog::addErrorLine(char* text) {
    // Line feeds become spaces, in the caller's own buffer, so that each message stays on one list
    // line.
    for (char* c = std::strchr(text, '\n'); c != nullptr; c = std::strchr(c, '\n')) *c = ' ';
    addLine(text);
    gui::PumpMessages();
}

void ConversionDialog::addLine(const std::string& text) {
    listAdd(kErrorList, text);
    const int width = textWidth(kErrorList, text);
    if (width > widestLine_) {
        widestLine_ = width * 8 / dialogBaseUnitX();
        listSetHorizontalExtent(kErrorList, widestLine_ + 5);
    }
}

void ConversionDialog::setTotal(int total) {
    progressSetRange(kProgress, 0, total);
    progressSetStep(kProgress, 1);
}

bool ConversionDialog::stepFile() {
    progressStepIt(kProgress);
    // This counts the files stepped in the current pass, and pass resets it to 0.
    ++outcome_.pages;
    return !stopped_;
}

int ConversionDialog::pass(bool testMode, int statusId, const QColor& colour) {
    setText(kStatus, gui::LangText(statusId));
    progressSetBarColour(kProgress, colour);
    enable(kStop, true);
    outcome_.pages = 0;
    engine::ConversionJob job = request_.job;
    // The test pass covers every page and writes no HTML, whatever the real job asks for.
    job.testOnly = testMode;
    if (testMode) {
        job.skippedPages.clear();
        job.html = false;
    }
    DialogSink sink(*this);
    // Only the real pass may use the request's own pass function; the test pass always goes
    // through RunConversion.
    const int driverResult =
        !testMode && request_.pass ? request_.pass(sink) : engine::RunConversion(job, sink);
    enable(kStop, false);
    progressSetPos(kProgress, 0);
    return driverResult;
}

void ConversionDialog::start() {
    int& result = outcome_.result;
    int driverResult = 0;
    if (request_.testBefore) {
        driverResult = pass(true, ids::text::kTesting, QColor(255, 0, 0));
        // Each line in the error list counts as a problem found by the test.
        result = listCount(kErrorList);
    }
    // After the test the run stops here when only a test was asked for, when any error line
    // appeared, when the driver failed or when Stop was pressed. The dialog closes by itself only
    // when the list is empty; otherwise Exit stays enabled so the list can be read. For example, 3
    // lines without Stop give result 1, while 3 lines with Stop leave result at 3.
    if (request_.testOnly || result != 0 || driverResult != 0 || stopped_) {
        if (result == 0) endDialog(0);
        enable(kExit, true);
        if (!stopped_ && (result != 0 || driverResult != 0)) result = 1;
        return;
    }
    driverResult = pass(false, ids::text::kExtractingOcr, QColor(0, 0, 255));
    // A failed real pass is marked as stopped, so the returned outcome is flagged as interrupted.
    if (driverResult != 0) {
        stopped_ = true;
        result = 1;
    }
    endDialog(0);
}

ConversionOutcome RunConversionDialog(platform::Dialog* owner, const ConversionRequest& request) {
    ConversionDialog dialog(request);
    const int code = dialog.runModal(owner);
    ConversionOutcome outcome = dialog.outcome();
    // A dialog that could not open has converted nothing: never report that as success.
    if (code < 0) outcome.result = 1;
    // Exit ends the dialog with 1, so closing it after a test with error lines also counts as
    // interrupted.
    outcome.interrupted = code != 0 || dialog.stopped();
    return outcome;
}

} // namespace modes
