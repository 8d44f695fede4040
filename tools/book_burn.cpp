#include "tools/book_burn.h"

#include "tools/djvused_commands.h"
#include "tools/djvused_reason.h"
#include "tools/process_runner.h"
#include "tools/tool_location.h"

namespace tools {

BookBurn::BookBurn(const std::string& bookPath, const std::string& scriptPath)
    : book_(bookPath), script_(scriptPath), directory_(DjvusedDirectory()), copy_(bookPath) {}

bool BookBurn::Prepare() {
    prepared_ = copy_.Prepare();
    return prepared_;
}

ParallelRuns::Job BookBurn::Job() {
    return [this](const CancelToken&) {
        result_ =
            RunTool(ToolRun{directory_, kDjvusedProgram, DjvusedScriptArguments(script_, copy_.WorkPath())},
                    &cancel_);
    };
}

BurnOutcome BookBurn::Finish() {
    BurnOutcome outcome;
    if (!prepared_) {
        outcome.reason = copy_.Reason();
        return outcome;
    }
    if (result_) {
        outcome.code = result_->code;
        outcome.ran = true;
        outcome.output = std::move(result_->output);
        result_.reset();
    }
    // The burned copy replaces the book only after a clean run. The reason says
    // why a burn failed: djvused's, or the system's.
    if (outcome.code == kToolFailed && outcome.output) outcome.reason = DjvusedReason(*outcome.output);
    if (outcome.code == kToolSucceeded && !copy_.Commit()) {
        outcome.code = kToolFault;
        outcome.reason = copy_.Reason();
    }
    // After a cancel djvused may still write the copy.
    if (outcome.code == kToolCancelled)
        copy_.DiscardLater();
    else
        copy_.Discard();
    prepared_ = false;
    return outcome;
}

void RunBurn(BookBurn& burn, const std::function<void(ParallelRuns&)>& wait) {
    ParallelRuns runs(1);
    runs.Add(burn.Job());
    while (!runs.Take()) wait(runs);
}

} // namespace tools
