// The one worker thread of the desktop program: it runs a tool through the
// runner while the GUI thread keeps the windows alive and polls.
#pragma once

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "process_runner.h"

namespace tools {

// 1 from just before the worker starts until it has stored its result.
extern std::atomic<int> bWorkerRunning;
// The runner's result as the worker stored it; read it only after bWorkerRunning
// has been seen clear.
extern std::atomic<int> nWorkerResult;

// The worker's stack: the runner goes through libc's process start, which needs
// far more than a few kilobytes.
inline constexpr std::size_t kWorkerStackSize = 1 << 20;

// Sets bWorkerRunning and starts the worker, which calls fnStartDjvUsed with these
// values (keeping at most `outputLimit` bytes of output, and telling through
// `outputCut` whether more came), stores the result and the output (through `output`,
// which must stay valid until bWorkerRunning clears), then clears bWorkerRunning. When the thread cannot be
// started, returns false with bWorkerRunning clear and nWorkerResult kToolFault.
bool StartToolWorker(const std::string& directory, const std::string& program,
                     const std::vector<std::string>& arguments, std::optional<std::string>* output,
                     std::size_t outputLimit = kToolOutputLimit, bool* outputCut = nullptr);

// Called on the worker thread right after it has cleared bWorkerRunning, so that
// a GUI thread waiting for that can wake at once instead of at its next poll.
// Null (the default) calls nothing.
using ToolWorkerEndedHook = void (*)();
void SetToolWorkerEndedHook(ToolWorkerEndedHook hook);

// Releases the ended worker thread; call after bWorkerRunning has cleared.
void JoinToolWorker();

} // namespace tools
