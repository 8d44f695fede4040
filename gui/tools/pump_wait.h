// Waiting on the GUI thread without freezing it.
#pragma once

#include <mutex>

class QEventLoop;

namespace tools {

class ToolWorker;

// Lets the GUI thread handle events for `milliseconds`, then returns: the
// "sleep" between two polls of a flag, during which the windows stay alive.
void PumpMessagesFor(int milliseconds);

// The same sleep between two looks at a tool worker, cut short the moment the
// worker ends, so that nobody waits out the rest of the interval for it.
void PumpMessagesWhileRunning(ToolWorker& worker, int milliseconds);

// A wait on the GUI thread that other threads can end early: Wait handles events
// for up to `milliseconds` (0: only those already waiting) or until Wake is
// called; a Wake that comes before the wait ends the next wait at once.
class WakeableWait {
  public:
    void Wait(int milliseconds);
    // From any thread.
    void Wake();

  private:
    std::mutex lock_;
    QEventLoop* loop_ = nullptr; // the wait going on
    bool woken_ = false;
};

} // namespace tools
