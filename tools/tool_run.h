// One run of an outside program as a value: what to run, its own cancel request
// and what it left behind. Nothing here is shared between runs, so several may
// go at once.
#pragma once

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tools {

// Results of a run.
inline constexpr int kToolSucceeded = 1;     // ran, exit code 0
inline constexpr int kToolFailed = 0;        // ran, non-zero exit code (or killed by a signal)
inline constexpr int kToolNotStarted = -1;   // the process could not be created
inline constexpr int kToolCancelled = -1000; // the wait was ended by the run's cancel token
inline constexpr int kToolFault = -2;        // a fault inside the runner

// At most this many bytes of a tool's output are kept, unless a caller that
// expects more (a whole book's text) asks for a larger limit.
inline constexpr std::size_t kToolOutputLimit = 200000;

// What to run: `directory` + `program` with `arguments`, handed to the child
// unchanged as its argv after the program path.
struct ToolRun {
    std::string directory;
    std::string program;
    std::vector<std::string> arguments;
    std::size_t outputLimit = kToolOutputLimit;
};

// The cancel request of one run: set from any thread, looked at by the run's wait.
// Cancel leaves the child running (it is reaped later); End also ends the child:
// the runner sends it SIGTERM, then SIGKILL if it is still there after a grace
// period, and reaps it before the run returns.
class CancelToken {
  public:
    void Cancel() { cancelled_.store(true); }
    void End() {
        endChild_.store(true);
        cancelled_.store(true);
    }
    bool Cancelled() const { return cancelled_.load(); }
    bool EndChild() const { return endChild_.load(); }

  private:
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> endChild_{false};
};

// What a run left behind. `output` holds what the child printed (at most the run's
// output limit; empty after a cancel) whenever the process was started, and is
// nullopt otherwise; `outputCut` tells whether the child printed more than the limit.
struct ToolResult {
    int code = kToolFault;
    std::optional<std::string> output;
    bool outputCut = false;
};

} // namespace tools
