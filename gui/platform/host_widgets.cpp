/*
 * Carries a Dialog inside Qt windows: HostDialog for top-level dialogs and HostWidget for child
 * pages forward their events through the shared HostEvents handlers, which reach the dialog's
 * private delivery functions via HostBridge. The dialog pointer stays null until setDialog is
 * called, and each handler that uses it checks it first. Closing is decided by the dialog: OK,
 * Cancel and close requests become dialog messages, and the Qt window closes only once the dialog
 * reports that it has ended.
 */
#include "gui/platform/host_widgets.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

namespace platform {

namespace {

std::vector<std::string> LocalFiles(const QMimeData* mime) {
    std::vector<std::string> paths;
    // Only URLs that name local files are kept; an empty result means there is nothing to hand to
    // the dialog.
    if (!mime || !mime->hasUrls()) return paths;
    for (const QUrl& url : mime->urls())
        if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
    return paths;
}

} // namespace

bool HostEvents::keyPress(Dialog* d, QKeyEvent* e) {
    // Only a plain F1 is taken. It counts as handled whatever help() returns, so F1 never reaches
    // the base widget.
    if (d && e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
        HostBridge::help(d);
        e->accept();
        return true;
    }
    return false;
}

void HostEvents::dragEnter(QDragEnterEvent* e) {
    // Accepting only drags with local files means drop events arrive only for those.
    if (!LocalFiles(e->mimeData()).empty()) e->acceptProposedAction();
}

void HostEvents::drop(Dialog* d, QDropEvent* e) {
    std::vector<std::string> paths = LocalFiles(e->mimeData());
    if (paths.empty() || !d) return;
    e->acceptProposedAction();
    HostBridge::drop(d, paths);
}

void HostEvents::mouseMove(Dialog* d, QWidget* host, QMouseEvent* e) {
    // Only moves over the dialog's own background count; moves that a control
    // passed on to its parent do not.
    if (d && host->childAt(e->position().toPoint()) == nullptr) HostBridge::mouseMove(d);
}

// OK and Cancel, including Enter, Escape and done() paths that end in accept/reject, become
// Clicked commands for the dialog. The base QDialog versions are not called, so the window does
// not close by itself.
void HostDialog::accept() {
    if (dialog_) HostBridge::command(dialog_, IdOk, Clicked);
}

void HostDialog::reject() {
    if (dialog_) HostBridge::command(dialog_, IdCancel, Clicked);
}

void HostDialog::closeEvent(QCloseEvent* e) {
    // A dialog that has already ended or is being destroyed is not asked again; the close just
    // goes through.
    if (!dialog_ || HostBridge::ended(dialog_)) {
        e->accept();
        return;
    }
    HostBridge::closing(dialog_);
    // Re-checked after windowClosing: the window closes only if the dialog ended itself while
    // handling the request.
    if (HostBridge::ended(dialog_))
        e->accept();
    else
        e->ignore();
}

void HostDialog::keyPressEvent(QKeyEvent* e) {
    if (!HostEvents::keyPress(dialog_, e)) QDialog::keyPressEvent(e);
}

void HostWidget::keyPressEvent(QKeyEvent* e) {
    if (!HostEvents::keyPress(dialog_, e)) QWidget::keyPressEvent(e);
}

Dialog* DialogOfHost(QWidget* host) {
    // Any widget that is neither host type yields null, as does a host with no dialog set.
    if (auto* d = dynamic_cast<HostDialog*>(host)) return d->dialog();
    if (auto* w = dynamic_cast<HostWidget*>(host)) return w->dialog();
    return nullptr;
}

} // namespace platform
