// The "Decoding process..." window of a decoding run: which book and page are
// being decoded, the counters, Pause and Stop, the disk-space limit below which
// the run pauses, and the error report once the run is over. The run reports to
// it and asks it whether to go on.
#pragma once

#include "decoder/decode_run.h"
#include "gui/platform/dialog.h"
#include "ids/controls.h"

#include <string>

namespace modes {

class DecodingWindow : public platform::Dialog, public decoder::DecodeSink {
  public:
    DecodingWindow() : Dialog(ids::decoding_window::kTemplate) {}

    void onInit() override;
    void onCommand(int id, int code) override;
    void onDestroy() override { closed_ = true; }

    bool stopped() const { return stop_; }
    bool paused() const { return pause_; }
    bool closed() const { return closed_ || !exists(); }
    void clearStop() { stop_ = false; }
    // Stops as the Stop button does (Close once the report is shown).
    void stop() { stop_ = true; }
    // Pauses as the Pause button does.
    void pause();
    // The run is over: the report can be viewed, Stop becomes Close.
    void showReport(std::string report);
    // A run over `books` books begins: the bars and counters at 0.
    void startRun(int books);

    // What the run tells and asks.
    void BookStarted(int index, int books, const std::string& path, int rangePages) override;
    void PageStarted(int page, int count) override;
    void PageFinished(bool counted) override;
    void BookFinished() override;
    void CountersChanged(int processed, int problems) override;
    std::optional<std::uint64_t> DiskLimit() override;
    void PauseForLowDisk() override { pause(); }
    bool Paused() override { return !closed() && paused() && !stopped(); }
    bool Stopped() override { return closed() || stopped(); }
    void WaitForRuns(tools::ParallelRuns& runs, int milliseconds) override;
    void Wait(int milliseconds) override;

  private:
    void setPaused(bool on);

    bool stop_ = false;
    bool pause_ = false;
    bool closed_ = false;
    std::string report_;
};

} // namespace modes
