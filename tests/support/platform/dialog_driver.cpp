/*
 * Sends synthetic Qt input events straight to a dialog's controls with QApplication::sendEvent, so
 * handlers run synchronously without a window manager. Controls are found by id through
 * Dialog::control and the window through Dialog::widget; when no widget is found the call does
 * nothing. Settle flushes posted events and deferred deletes afterwards.
 */
#include "tests/support/platform/dialog_driver.h"

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>
#include <QUrl>

namespace platform::testing {

void Click(Dialog& d, int id) {
    QWidget* c = d.control(id);
    if (!c) return;
    QPoint at = c->rect().center();
    // Check boxes and radios react only on their box and label, which start at the left.
    if (qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c)) at.setX(std::min(8, c->width() / 2));
    QTest::mouseClick(c, Qt::LeftButton, Qt::NoModifier, at);
}

void Key(Dialog& d, int id, int qtKey, Qt::KeyboardModifiers modifiers) {
    QWidget* target = id == 0 ? d.widget() : d.control(id);
    if (target) QTest::keyClick(target, static_cast<Qt::Key>(qtKey), modifiers);
}

void Type(Dialog& d, int id, const std::string& text) {
    QWidget* c = d.control(id);
    if (!c) return;
    // Key events that carry their text, so that any character can be typed.
    const QString all = QString::fromStdString(text);
    for (qsizetype i = 0; i < all.size(); ++i) {
        // A high surrogate and its low partner form one character and go in a single event; the
        // line at the loop's end steps i past both.
        const qsizetype n = all[i].isHighSurrogate() && i + 1 < all.size() ? 2 : 1;
        const QString ch = all.mid(i, n);
        // The Qt::Key value of a letter equals its upper-case code, so ASCII characters carry
        // that; other characters get key 0 and rely on the event text alone.
        const int key = ch.size() == 1 && ch[0].unicode() < 0x80 ? QChar(ch[0]).toUpper().unicode() : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, ch);
        QApplication::sendEvent(c, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, ch);
        QApplication::sendEvent(c, &release);
        i += n - 1;
    }
}

void Drop(Dialog& d, const std::vector<std::string>& paths) {
    QWidget* w = d.widget();
    if (!w) return;
    QMimeData mime;
    QList<QUrl> urls;
    for (const std::string& p : paths) urls << QUrl::fromLocalFile(QString::fromStdString(p));
    mime.setUrls(urls);
    const QPoint pos = w->rect().center();
    // Deliver to the widget under the point that accepts drops, as Qt does.
    QWidget* target = w->childAt(pos) ? w->childAt(pos) : w;
    while (target && !target->acceptDrops()) target = target->parentWidget();
    if (!target) return;
    const QPoint local = target->mapFrom(w, pos);
    QDragEnterEvent enter(local, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A target that rejects the enter event receives no drop event.
    if (!enter.isAccepted()) return;
    QDropEvent drop(QPointF(local), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

static void SendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                      Qt::MouseButtons buttons) {
    const QPointF local(pos);
    // Both local and global positions are filled, since handlers may read either.
    const QPointF global(w->mapToGlobal(pos));
    QMouseEvent e(type, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void MouseMove(QWidget* w, QPoint pos) {
    SendMouse(w, QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
}

void MousePress(QWidget* w, QPoint pos) {
    SendMouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
}

void MouseRelease(QWidget* w, QPoint pos) {
    SendMouse(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

void Settle() {
    // Objects scheduled with deleteLater are deleted first, then every remaining pending event is
    // processed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace platform::testing
