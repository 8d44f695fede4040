#include "gui/tools/pump_wait.h"

#include "tools/parallel_runs.h"
#include "tools/tool_worker.h"

#include <QEventLoop>
#include <QTimer>

#include <atomic>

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

void PumpMessagesWhileRunning(ParallelRuns& runs, int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    // As for one worker: the hook is in place before the look, so a job ending
    // after it posts its wake-up to this loop.
    std::atomic<bool> ended{false};
    ParallelRuns::EndedHook outer = runs.SetEndedHook([&loop, &ended] {
        ended.store(true);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    if (!runs.Idle()) loop.exec();
    runs.SetEndedHook(outer);
    // A wait around this one on the same runs wakes too if a job has ended.
    if (ended.load() && outer) outer();
}

} // namespace tools
