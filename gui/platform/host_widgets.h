// The Qt windows that carry a Dialog: they turn Qt's events (Escape, close,
// F1, drops, mouse moves) into the dialog's messages. Internal to the layer.
#pragma once

#include "gui/platform/dialog.h"

#include <QDialog>
#include <QWidget>

namespace platform {

// Gives the hosts access to the dialog's private delivery functions.
class HostBridge {
  public:
    static void command(Dialog* d, int id, int code) { d->deliverCommand(id, code); }
    static bool help(Dialog* d) { return d->deliverHelp(); }
    static void drop(Dialog* d, const std::vector<std::string>& paths) { d->deliverDrop(paths); }
    static void closing(Dialog* d) { d->windowClosing(); }
    static void drawItem(Dialog* d, const DrawItem& item) { d->deliverDrawItem(item); }
    static bool ended(const Dialog* d) { return d->ended_ || d->destroying_; }
    static void mouseMove(Dialog* d) { d->onMouseMove(); }
};

// Shared event handling of both hosts.
class HostEvents {
  public:
    static bool keyPress(Dialog* d, QKeyEvent* e);
    static void dragEnter(QDragEnterEvent* e);
    static void drop(Dialog* d, QDropEvent* e);
    static void mouseMove(Dialog* d, QWidget* host, QMouseEvent* e);
};

// Top-level window of a modal or modeless dialog.
class HostDialog : public QDialog {
  public:
    explicit HostDialog(QWidget* parent) : QDialog(parent) {}
    void setDialog(Dialog* d) { dialog_ = d; }
    Dialog* dialog() const { return dialog_; }
    void accept() override;
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override { HostEvents::dragEnter(e); }
    void dropEvent(QDropEvent* e) override { HostEvents::drop(dialog_, e); }
    void mouseMoveEvent(QMouseEvent* e) override { HostEvents::mouseMove(dialog_, this, e); }

  private:
    Dialog* dialog_ = nullptr;
};

// Window of a child dialog (a wizard page) inside its parent.
class HostWidget : public QWidget {
  public:
    explicit HostWidget(QWidget* parent) : QWidget(parent) {}
    void setDialog(Dialog* d) { dialog_ = d; }
    Dialog* dialog() const { return dialog_; }

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override { HostEvents::dragEnter(e); }
    void dropEvent(QDropEvent* e) override { HostEvents::drop(dialog_, e); }
    void mouseMoveEvent(QMouseEvent* e) override { HostEvents::mouseMove(dialog_, this, e); }

  private:
    Dialog* dialog_ = nullptr;
};

// The Dialog that a host window carries, or null.
Dialog* DialogOfHost(QWidget* host);

} // namespace platform
