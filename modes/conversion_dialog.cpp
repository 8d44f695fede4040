#include "conversion_dialog.h"

#include "conversion_progress.h"
#include "dialog.h"
#include "driver.h"
#include "engine_ui.h"
#include "ids/controls.h"
#include "ids/strings.h"
#include "language_pack.h"
#include "message_pump.h"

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

class ConversionDialog;

// What a pass run by the caller reports, into this dialog.
class DialogProgress final : public ConversionProgress {
  public:
    void Message(const char* text) override;
    void PageTotal(int total) override { SetPageTotal(total); }
    bool StepPage() override { return modes::StepPage() != 0; }
};

// One such dialog is open at a time; the engine's callbacks reach it here.
struct RunState {
    ConversionDialog* dialog = nullptr;
    std::string fileLine;
    int firstPosition = 0, lastPosition = 0;
    int testBefore = 0, testOnly = 0;
    int* result = nullptr;
    int skipCount = 0;
    const uint16_t* skipList = nullptr;
    int html = 0;
    const std::function<int(ConversionProgress&)>* conversionPass = nullptr; // replaces the engine call
    int stopped = 0;
    int widestLine = 0;
    int pagesSeen = 0; // pages the engine stepped through in the current pass
} run;

class ConversionDialog : public platform::Dialog {
  public:
    ConversionDialog() : Dialog(1225) {}

    void onInit() override {
        gui::ApplyToDialog(*this, "process_DLG");
        enable(kStop, true);
        enable(kExit, false);
        run.stopped = 0;
        run.widestLine = 0;
        setText(kFileLine, run.fileLine);
        postCommand(kStartCommand);
        focus(kStop);
    }

    void onCommand(int id, int code) override {
        if (id == kStartCommand) {
            start();
        } else if (id == kStop && code == platform::Clicked) {
            run.stopped = 1;
            enable(kStop, false);
            enable(kExit, true);
        } else if ((id == kExit || id == platform::IdOk) && code == platform::Clicked) {
            // Escape and the close box send this too: while a pass runs the
            // driver is inside this dialog, so only Stop may end it then.
            if (isEnabled(kExit)) endDialog(1);
        }
    }

    void addLine(const char* text) {
        listAdd(kErrorList, text);
        const int width = textWidth(kErrorList, text);
        if (width > run.widestLine) {
            run.widestLine = width * 8 / dialogBaseUnitX();
            listSetHorizontalExtent(kErrorList, run.widestLine + 5);
        }
    }

    void setTotal(int total) {
        progressSetRange(kProgress, 0, total);
        progressSetStep(kProgress, 1);
    }

    void stepIt() { progressStepIt(kProgress); }

  private:
    int pass(int testMode, int statusId, const QColor& colour) {
        setText(kStatus, gui::LangText(statusId));
        progressSetBarColour(kProgress, colour);
        enable(kStop, true);
        run.pagesSeen = 0;
        DialogProgress progress;
        const int driverResult =
            testMode ? engine::RunConversion(1, run.firstPosition, run.lastPosition, 0, nullptr, 0)
            : run.conversionPass ? (*run.conversionPass)(progress)
                                 : engine::RunConversion(0, run.firstPosition, run.lastPosition,
                                                         run.skipCount, run.skipList, run.html);
        enable(kStop, false);
        progressSetPos(kProgress, 0);
        return driverResult;
    }

    void start() {
        int& result = *run.result;
        int driverResult = 0;
        if (run.testBefore) {
            driverResult = pass(1, ids::text::kTesting, QColor(255, 0, 0));
            result = listCount(kErrorList);
        }
        if (run.testOnly || result != 0 || driverResult != 0 || run.stopped) {
            if (result == 0) endDialog(0);
            enable(kExit, true);
            if (!run.stopped && (result != 0 || driverResult != 0)) result = 1;
            return;
        }
        driverResult = pass(0, ids::text::kExtractingOcr, QColor(0, 0, 255));
        if (driverResult != 0) {
            run.stopped = 1;
            result = 1;
        }
        endDialog(0);
    }
};

void ReportToList(const char* text) {
    if (run.dialog != nullptr) run.dialog->addLine(text);
    gui::PumpMessages();
}

// Puts the engine's callbacks in place for one dialog and back afterwards.
class EngineCallbacks {
  public:
    explicit EngineCallbacks(ConversionDialog& dialog) : saved_(engine::Ui()) {
        run.dialog = &dialog;
        engine::Ui().reportMessage = ReportToList;
        engine::Ui().setPageTotal = SetPageTotal;
        engine::Ui().stepPage = StepPage;
    }
    ~EngineCallbacks() {
        engine::Ui() = saved_;
        run.dialog = nullptr;
    }

  private:
    engine::EngineUi saved_;
};

void DialogProgress::Message(const char* text) {
    ReportToList(text);
}

} // namespace

void AddErrorLine(char* text) {
    for (char* c = std::strchr(text, '\n'); c != nullptr; c = std::strchr(c, '\n')) *c = ' ';
    ReportToList(text);
}

void SetPageTotal(int total) {
    if (total > 0 && run.dialog != nullptr) run.dialog->setTotal(total);
}

int StepPage() {
    gui::PumpMessages();
    if (run.dialog != nullptr) run.dialog->stepIt();
    ++run.pagesSeen;
    return run.stopped ? 0 : 1;
}

int LastRunPages() {
    return run.pagesSeen;
}

int RunConversionDialog(platform::Dialog* owner, const std::string& fileLine, int firstPosition,
                        int lastPosition, int testBefore, int testOnly, int* result, int skipCount,
                        const uint16_t* skipList, int html) {
    *result = 0;
    run = RunState{};
    run.fileLine = fileLine;
    run.firstPosition = firstPosition;
    run.lastPosition = lastPosition;
    run.testBefore = testBefore;
    run.testOnly = testOnly;
    run.result = result;
    run.skipCount = skipCount;
    run.skipList = skipList;
    run.html = html;

    ConversionDialog dialog;
    EngineCallbacks callbacks(dialog);
    const int code = dialog.runModal(owner);
    // A dialog that could not open has converted nothing: never report that as success.
    if (code < 0) *result = 1;
    return (code != 0 || run.stopped) ? 1 : 0;
}

int RunConversionDialog(platform::Dialog* owner, const std::string& fileLine,
                        const std::function<int(ConversionProgress&)>& pass, int* result) {
    *result = 0;
    run = RunState{};
    run.fileLine = fileLine;
    run.result = result;
    run.conversionPass = &pass;

    ConversionDialog dialog;
    EngineCallbacks callbacks(dialog);
    const int code = dialog.runModal(owner);
    run.conversionPass = nullptr;
    if (code < 0) *result = 1;
    return (code != 0 || run.stopped) ? 1 : 0;
}

} // namespace modes
