#include "pump_wait.h"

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

} // namespace tools
