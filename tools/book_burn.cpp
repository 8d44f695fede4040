#include "book_burn.h"

#include "djvused_commands.h"
#include "djvused_reason.h"
#include "tool_location.h"

namespace tools {

BookBurn::BookBurn(const std::string& bookPath, const std::string& scriptPath)
    : book_(bookPath), script_(scriptPath), directory_(DjvusedDirectory()), copy_(bookPath) {}

bool BookBurn::Prepare() {
    if (!copy_.Prepare()) {
        prepareReason_ = copy_.Reason();
        return false;
    }
    worker_.emplace(ToolRun{directory_, kDjvusedProgram, DjvusedScriptArguments(script_, copy_.WorkPath())});
    return true;
}

bool BookBurn::Start() {
    started_ = worker_ && worker_->Start();
    return started_;
}

BurnOutcome BookBurn::Finish() {
    BurnOutcome outcome;
    if (!worker_) {
        outcome.reason = prepareReason_;
        return outcome;
    }
    worker_->Join();
    outcome.code = worker_->Result().code;
    outcome.ran = started_;
    outcome.output = worker_->TakeResult().output;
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
    return outcome;
}

} // namespace tools
