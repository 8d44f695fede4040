// The "Processing..." dialog in which every conversion of a FineReader project
// runs: an optional test pass, the error list that receives the engine's
// messages, then the conversion pass, with a progress bar and Stop.
#pragma once

#include "engine/conversion_job.h"
#include "engine/conversion_sink.h"
#include "gui/platform/dialog.h"

#include <functional>
#include <string>

namespace modes {

// What a page asks the dialog to run.
struct ConversionRequest {
    std::string fileLine; // the line above the progress bar
    // The conversion pass; a test pass reads the same files without skipped pages or HTML.
    engine::ConversionJob job;
    bool testBefore = false; // a test pass first
    bool testOnly = false;   // only the test pass (with testBefore)
    // When set, the conversion pass runs this instead of the job: a caller that
    // makes its own engine call (the batch run) gets the dialog's sink, and
    // returns the engine's result.
    std::function<int(engine::ConversionSink&)> pass = nullptr;
};

struct ConversionOutcome {
    // 0 when the run went through, 1 when it failed (or, after a Stop in the
    // test pass, the number of listed lines).
    int result = 0;
    // The user left with Exit or the run was stopped; callers go on only when
    // this is false and result is 0.
    bool interrupted = false;
    int pages = 0; // the work files the last pass went through
};

// Runs the dialog modally over the request.
ConversionOutcome RunConversionDialog(platform::Dialog* owner, const ConversionRequest& request);

// Whether the job can run; if not, the reason is shown in a box.
bool CheckJob(engine::ConversionJob& job);

class ConversionDialog : public platform::Dialog {
  public:
    explicit ConversionDialog(const ConversionRequest& request) : Dialog(1225), request_(request) {}

    void onInit() override;
    void onCommand(int id, int code) override;

    // Lists a message; line feeds become blanks in place.
    void addErrorLine(char* text);
    void addLine(const std::string& text);
    void setTotal(int total);
    // Steps the progress bar for a file; false once Stop was pressed.
    bool stepFile();
    bool stopped() const { return stopped_; }
    const ConversionOutcome& outcome() const { return outcome_; }

  private:
    int pass(bool testMode, int statusId, const QColor& colour);
    void start();

    const ConversionRequest& request_;
    ConversionOutcome outcome_;
    bool stopped_ = false;
    int widestLine_ = 0;
};

} // namespace modes
