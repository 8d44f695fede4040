#include "pump_wait.h"

#include "tool_worker.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <utility>

namespace tools {
namespace {

// The wait the worker's end should cut short; touched only on the GUI thread.
QEventLoop* waitingForWorker = nullptr;

// Runs on the worker thread: hands the wake-up to the GUI thread's event queue.
void WakeWaitingLoop() {
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app,
            [] {
                if (waitingForWorker) waitingForWorker->quit();
            },
            Qt::QueuedConnection);
}

} // namespace

void PumpMessagesFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void PumpMessagesWhileWorkerRuns(int milliseconds) {
    SetToolWorkerEndedHook(WakeWaitingLoop);
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    QEventLoop* outer = std::exchange(waitingForWorker, &loop);
    // The hook is in place before the flag is read: a worker ending after this
    // look posts its wake-up, which the loop below receives.
    if (bWorkerRunning.load()) loop.exec();
    waitingForWorker = outer;
}

} // namespace tools
