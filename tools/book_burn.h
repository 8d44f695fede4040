// One burn of a djvused script into a book, without any window: the book is
// copied, djvused works on the copy on a thread of its own, and the copy replaces
// the book only after a clean run, so that a failed burn leaves the book byte for
// byte as it was. Several burns may run at once, each on its own copy.
#pragma once

#include "burn_copy.h"
#include "tool_run.h"
#include "tool_worker.h"

#include <optional>
#include <string>

namespace tools {

// How a burn ended.
struct BurnOutcome {
    int code = kToolFault; // a kTool* result; kToolFault also when the copy failed
    bool ran = false;      // djvused was started (its output, if any, is in `output`)
    std::string reason;    // djvused's reason or the system's; "" when none
    std::optional<std::string> output;
};

class BookBurn {
  public:
    BookBurn(const std::string& bookPath, const std::string& scriptPath);
    BookBurn(const BookBurn&) = delete;
    BookBurn& operator=(const BookBurn&) = delete;

    const std::string& BookPath() const { return book_; }
    // The folder djvused is started from (it names the program in messages).
    const std::string& Directory() const { return directory_; }
    // How many more names (hard links) the book has (see BurnCopy::OtherNames).
    unsigned OtherNames() const { return copy_.OtherNames(); }
    // Copies the book; false when that fails (the outcome then says why).
    bool Prepare();
    // Starts djvused on the copy; false when its thread cannot be started.
    bool Start();
    // The run's thread, to wait on and to cancel (after Prepare).
    ToolWorker& Worker() { return *worker_; }
    // After the run has ended (or after Prepare or Start failed): moves a cleanly
    // burned copy over the book and removes every other copy; says how it went.
    BurnOutcome Finish();

  private:
    std::string book_;
    std::string script_;
    std::string directory_;
    BurnCopy copy_;
    std::optional<ToolWorker> worker_;
    std::string prepareReason_; // why the copy failed
    bool started_ = false;
};

} // namespace tools
