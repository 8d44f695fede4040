#include "pump_wait.h"

#include "message_pump.h"
#include "tool_worker.h"

#include <QEventLoop>
#include <QTimer>

#include <utility>

namespace tools {

void PumpMessagesFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void PumpMessagesWhileRunning(ToolWorker& worker, int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    // Runs on the worker thread: hands the wake-up to the loop's own thread. The
    // worker calls it only while it is in place, which ends before the loop does.
    ToolWorker::EndedHook outer = worker.SetEndedHook(
        [&loop] { QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection); });
    // The hook is in place before the flag is read: a worker ending after this
    // look posts its wake-up, which the loop below receives.
    if (worker.Running()) loop.exec();
    // A wait around this one on the same worker wakes too if the worker has ended.
    const bool ended = !worker.Running();
    worker.SetEndedHook(outer);
    if (ended && outer) outer();
}

void WakeableWait::Wait(int milliseconds) {
    gui::PumpMessages();
    QEventLoop loop;
    {
        std::lock_guard guard(lock_);
        if (woken_ || milliseconds <= 0) {
            woken_ = false;
            return;
        }
        loop_ = &loop;
    }
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    // Once loop_ is cleared no wake-up is posted to this loop; one posted before
    // goes with the loop.
    std::lock_guard guard(lock_);
    loop_ = nullptr;
    woken_ = false;
}

void WakeableWait::Wake() {
    std::lock_guard guard(lock_);
    if (loop_)
        QMetaObject::invokeMethod(loop_, &QEventLoop::quit, Qt::QueuedConnection);
    else
        woken_ = true;
}

} // namespace tools
