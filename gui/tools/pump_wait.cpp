#include "pump_wait.h"

#include <QEventLoop>
#include <QTimer>

namespace tools {

void PumpMessagesFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace tools
