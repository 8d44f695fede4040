/*
 * Runs pending deferred deletions first, then every waiting event, and returns 0.
 */
#include "gui/message_pump.h"

#include <QCoreApplication>

namespace gui {

int PumpMessages() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return 0;
}

} // namespace gui
