// One burn of a djvused script into a book, without any window: the book is
// copied, djvused works on the copy, and the copy replaces the book only after a
// clean run, so that a failed burn leaves the book byte for byte as it was.
// Several burns may run at once (see parallel_runs.h), each on its own copy.
#pragma once

#include "tools/burn_copy.h"
#include "tools/parallel_runs.h"
#include "tools/tool_run.h"

#include <functional>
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
    // Copies the book; false when that fails (Finish then says why).
    bool Prepare();
    // The job that runs djvused on the copy, for ParallelRuns; the burn must
    // outlive it. The burn's own token (its window's Cancel) ends that run.
    ParallelRuns::Job Job();
    CancelToken& Token() { return cancel_; }
    // After the job has ended, or was never run, or Prepare failed: moves a
    // cleanly burned copy over the book and removes every other copy; says how
    // it went.
    BurnOutcome Finish();

  private:
    std::string book_;
    std::string script_;
    std::string directory_;
    BurnCopy copy_;
    CancelToken cancel_;
    std::optional<ToolResult> result_; // set by the job once djvused was run
    bool prepared_ = false;
};

// Runs one prepared burn to its end while `wait` keeps the caller alive (it is
// called until the run has ended; it may wait on the runs it is given).
void RunBurn(BookBurn& burn, const std::function<void(ParallelRuns&)>& wait);

} // namespace tools
