// Starts an outside program as a hidden child process, waits for it and collects
// what it printed on standard output and standard error.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tools {

// Results of fnStartDjvUsed.
inline constexpr int kToolSucceeded = 1;     // ran, exit code 0
inline constexpr int kToolFailed = 0;        // ran, non-zero exit code (or killed by a signal)
inline constexpr int kToolNotStarted = -1;   // the process could not be created
inline constexpr int kToolCancelled = -1000; // the wait was ended by _bThreadCancel
inline constexpr int kToolFault = -2;        // a fault inside the runner

// At most this many bytes of a tool's output are kept, unless a caller that
// expects more (a whole book's text) asks for a larger limit.
inline constexpr std::size_t kToolOutputLimit = 200000;

// Cancel request to the runner's wait loop, shared by the GUI thread and the one
// worker thread of a burn; the runner clears it when it starts.
extern std::atomic<int> _bThreadCancel;

// Runs `directory` + `program` with `arguments`, handed to the child unchanged as
// its argv after the program path (no shell, nothing joined or split). The child
// starts in the caller's working folder, with standard input from /dev/null and
// standard output and error on one pipe that is drained while it runs. `output` receives
// what it printed (at most `outputLimit` bytes, the rest is drained and dropped;
// empty after a cancel) whenever the process was started, and stays empty
// (nullopt) otherwise. `outputCut`, when given, tells whether the child printed
// more than the limit, so that a caller whose product is the output can refuse a
// cut one. A cancelled child
// is not killed: it is left running and reaped later by ReapAbandonedChildren.
int fnStartDjvUsed(const std::string& directory, const std::string& program,
                   const std::vector<std::string>& arguments, std::optional<std::string>& output,
                   std::size_t outputLimit = kToolOutputLimit, bool* outputCut = nullptr);

// Drains the pipes of children abandoned after a cancel and reaps those that have
// ended. Called at every start of the runner and while the burn waits; returns the
// number still running.
std::size_t ReapAbandonedChildren();

// The process ids of abandoned children not reaped yet.
std::vector<pid_t> AbandonedChildren();

} // namespace tools
