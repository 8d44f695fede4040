// Starts an outside program as a hidden child process, waits for it and collects
// what it printed on standard output and standard error.
#pragma once

#include "tools/tool_run.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tools {

// Runs `run`: the child starts in the caller's working folder (no shell, nothing
// joined or split), with standard input from /dev/null and standard output and
// error on one pipe that is drained while it runs; the output beyond the run's
// limit is drained and dropped. The wait ends when the child does, or within
// 100 ms of `cancel` being set: a cancelled child is not killed but left running
// and reaped later by ReapAbandonedChildren, unless the token asks for its end
// (CancelToken::End): then it is ended and reaped before the run returns.
ToolResult RunTool(const ToolRun& run, const CancelToken* cancel = nullptr);

// The same for a caller that wants the output in its own place and needs no cancel.
// `outputCut`, when given, tells whether the child printed more than the limit, so
// that a caller whose product is the output can refuse a cut one.
int RunTool(const std::string& directory, const std::string& program,
            const std::vector<std::string>& arguments, std::optional<std::string>& output,
            std::size_t outputLimit = kToolOutputLimit, bool* outputCut = nullptr);

// Drains the pipes of children abandoned after a cancel and reaps those that have
// ended. Called at every start of the runner and while the burn waits; returns the
// number still running.
std::size_t ReapAbandonedChildren();

// Ends every abandoned child still running (SIGTERM, then SIGKILL after a grace
// period) and reaps it, so that the program leaves none behind when it exits.
// Returns the number ended.
std::size_t EndAbandonedChildren();

// The process ids of abandoned children not reaped yet.
std::vector<pid_t> AbandonedChildren();

} // namespace tools
