// A tool run on a worker thread of its own, so that the GUI thread keeps the
// windows alive while it waits. Each worker owns its thread, its cancel token and
// its result; several may run at once.
#pragma once

#include "tools/tool_run.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <utility>

namespace tools {

// The worker's stack: the runner goes through libc's process start, which needs
// far more than a few kilobytes.
inline constexpr std::size_t kWorkerStackSize = 1 << 20;

class ToolWorker {
  public:
    explicit ToolWorker(ToolRun run);
    // A worker still running is cancelled and waited for: its child is abandoned
    // and reaped later.
    ~ToolWorker();
    ToolWorker(const ToolWorker&) = delete;
    ToolWorker& operator=(const ToolWorker&) = delete;

    // Starts the thread, which runs the tool and stores the result. False when the
    // thread cannot be started: the worker is then not running and its result
    // is kToolFault.
    bool Start();
    // True from Start until the result is stored.
    bool Running() const;
    // Asks the run to end; the result becomes kToolCancelled.
    void Cancel();
    CancelToken& Token() { return cancel_; }
    // Waits for the thread to end. The result may be read after this, or once
    // Running() has been seen false.
    void Join();
    const ToolResult& Result() const { return result_; }
    // Hands the result over (a whole book's text need not be copied); after Join.
    ToolResult TakeResult() { return std::move(result_); }

    // Called on the worker thread right after the run has ended, so that a thread
    // waiting for that can wake at once instead of at its next look. Returns the
    // call it replaces; an empty one calls nothing.
    using EndedHook = std::function<void()>;
    EndedHook SetEndedHook(EndedHook hook);

  private:
    static void* Body(void* self);

    ToolRun run_;
    CancelToken cancel_;
    ToolResult result_;
    std::atomic<bool> running_{false};
    std::mutex hookLock_;
    EndedHook endedHook_;
    pthread_t thread_{};
    bool started_ = false;
};

} // namespace tools
