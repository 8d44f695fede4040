/*
 * Implements the window that a decoder run reports to and asks whether to go on. onInit fills the
 * disk-limit list and clears Stop and Pause, and startRun resets the books bar and the counters.
 * The progress callbacks check exists() first, so a run that outlives the window writes nothing to
 * it. The buttons only set flags, which the run reads through Stopped and Paused. showReport ends
 * the window's part in the run: Stop becomes Close and the report viewer, which here can also save
 * the report, becomes available.
 */
#include "modes/decoding_window.h"

#include "decoder/disk_space.h"
#include "gui/language_pack.h"
#include "gui/settings.h"
#include "gui/tools/error_window.h"
#include "gui/tools/pump_wait.h"
#include "ids/strings.h"
#include "tools/parallel_runs.h"

#include "gui/choosers.h"
#include "gui/file_filters.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace modes {
namespace {

// The report viewer of a decoding run, which can also save the report.
class ReportViewer : public tools::ErrorWindow {
  public:
    using ErrorWindow::ErrorWindow;
    void onInit() override {
        ErrorWindow::onInit();
        show(kSaveAsText, true);
    }
    void onCommand(int id, int code) override {
        // Save writes the shown report text unchanged in binary mode and replaces any existing
        // file; a cancelled chooser writes nothing, and every other command goes to the error
        // window.
        if (id == kSaveAsText && code == platform::Clicked) {
            std::string file;
            if (gui::ChooseSaveFile(this, ids::text::kChooseReportFile, "", file, {gui::TextFilesFilter()},
                                    "txt")) {
                std::ofstream out(file, std::ios::binary | std::ios::trunc);
                out << text(kText);
            }
            return;
        }
        ErrorWindow::onCommand(id, code);
    }
};

} // namespace

using namespace ids::decoding_window;

constexpr char kSection[] = "decodeprocess_DLG";

void DecodingWindow::onInit() {
    gui::ApplyToDialog(*this, kSection);
    progressSetStep(kBooksBar, 1);
    progressSetStep(kPageBar, 1);
    // The list names the unit in the interface's language ("10 MB", "10 МБ").
    const std::string unit = gui::LangText(ids::text::kMegabytes);
    // strtoul reads the leading number of each limit string and ignores anything after it, so each
    // entry shows only that number and the localized unit.
    for (const char* limit : decoder::kDiskLimits)
        listAdd(kDiskLimit, std::to_string(std::strtoul(limit, nullptr, 10)) + " " + unit);
    // The saved index picks the entry; DiskLimit writes the current choice back each time the run
    // asks for it.
    listSetCurrent(kDiskLimit, gui::AppSettings().decoder.diskLimit);
    enable(kViewErrors, false);
    // Both flags are cleared whenever the window opens, so a Stop or Pause left from an earlier
    // run can't end or hold a new one.
    stop_ = false;
    setPaused(false);
}

void DecodingWindow::setPaused(bool on) {
    pause_ = on;
    setText(kPause, gui::LangText2(on ? ids::text::kContinueDecoding : ids::text::kPauseDecoding));
}

void DecodingWindow::pause() {
    setPaused(true);
}

void DecodingWindow::onCommand(int id, int code) {
    if (code != platform::Clicked) return;
    // OK and Cancel only raise the flag; the run sees it through Stopped and ends on its own.
    if (id == platform::IdOk || id == platform::IdCancel) stop_ = true;
    if (id == kPause) setPaused(!pause_);
    if (id == kViewErrors) {
        ReportViewer viewer(report_);
        viewer.runModal(this);
    }
}

// Pause is disabled and cleared, so a finished run is never left shown as paused.
void DecodingWindow::showReport(std::string report) {
    report_ = std::move(report);
    enable(kViewErrors, true);
    enable(kPause, false);
    setPaused(false);
    setText(kStop, gui::LangText2(ids::text::kCloseButton));
}

void DecodingWindow::startRun(int books) {
    progressSetRange(kBooksBar, 0, books);
    progressSetPos(kBooksBar, 0);
    setText(kProcessed, "0");
    setText(kProblems, "0");
}

void DecodingWindow::BookStarted(int index, int books, const std::string& path, int rangePages) {
    if (!exists()) return;
    // A rangePages of -1 keeps the page bar's earlier range.
    if (rangePages != -1) progressSetRange(kPageBar, 0, rangePages);
    setText(kFileName, path);
    setText(kFileNumber, std::to_string(index + 1) + "/" + std::to_string(books));
    progressSetPos(kPageBar, 0);
}

void DecodingWindow::PageStarted(int page, int count) {
    if (!exists()) return;
    setText(kPageNumber,
            std::to_string(page) + "/" + (count == -1 ? std::string("????") : std::to_string(count)));
}

void DecodingWindow::PageFinished(bool counted) {
    // Only pages the run counts move the page bar.
    if (exists() && counted) progressStepIt(kPageBar);
}

void DecodingWindow::BookFinished() {
    if (exists()) progressStepIt(kBooksBar);
}

void DecodingWindow::CountersChanged(int processed, int problems) {
    if (!exists()) return;
    setText(kProcessed, std::to_string(processed));
    setText(kProblems, std::to_string(problems));
}

std::optional<std::uint64_t> DecodingWindow::DiskLimit() {
    if (!exists()) return std::nullopt;
    // listCurrent can be negative when nothing is chosen; max turns that into the first entry, and
    // the index is stored in the settings before it is converted to bytes.
    const int limitIndex = std::max(0, listCurrent(kDiskLimit));
    gui::AppSettings().decoder.diskLimit = limitIndex;
    return decoder::DiskLimitBytes(limitIndex);
}

// The waits handle events as they come (not a pump, then a sleep), so that the
// window and assistive tools get their answers at once.
void DecodingWindow::WaitForRuns(tools::ParallelRuns& runs, int milliseconds) {
    tools::PumpMessagesWhileRunning(runs, milliseconds);
}

void DecodingWindow::Wait(int milliseconds) {
    tools::PumpMessagesFor(milliseconds);
}

} // namespace modes
