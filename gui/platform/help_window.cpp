/*
 * Shows one help window at a time, held in a file-scope QPointer: OpenHelpWindow reads the whole
 * file, builds the window on first use or again when the owner window changes, and hands the HTML
 * to showTopic. showTopic loads the HTML only for a new path, places the window only while it is
 * hidden, shows it, and then scrolls to the topic anchor. Placement has two steps. place()
 * computes a spot with PlaceBeside, using the owner's frame margins as a guess, and installs an
 * event filter on the window's QWindow. On the first expose, that filter runs keepOnScreen to
 * correct for the real frame. The other free functions close, retitle or report on that same
 * window, and treat a hidden window as absent.
 */
#include "gui/platform/help_window.h"

#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace platform {

namespace {

// Larger files are refused before anything is read or shown.
constexpr qint64 kMaxHelpBytes = 4 * 1024 * 1024;
const QSize kHelpSize(640, 520);

class HelpWindow : public QWidget {
  public:
    // A window of the owner (not a separate top-level): a modal owner does not
    // block its input, and it goes away with the owner.
    explicit HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
        // Closing, by the close button or Escape, deletes the window. The QPointer then goes null,
        // so the next OpenHelpWindow builds and places a fresh window.
        setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        browser_ = new QTextBrowser(this);
        // Links are not followed by the browser itself; the anchorClicked handler below decides
        // where each one goes.
        browser_->setOpenLinks(false);
        layout->addWidget(browser_);
        setFocusProxy(browser_);
        QObject::connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
            if (url.scheme().isEmpty() && url.path().isEmpty())
                browser_->scrollToAnchor(url.fragment());
            else
                QDesktopServices::openUrl(url);
        });
    }

    void showTopic(const QString& html, const std::string& path, int context) {
        // Taken before show(), so it tells whether this call makes the window visible.
        const bool first = !isVisible();
        // The same path is not reloaded, because setHtml would discard the current document and
        // its scroll position.
        if (path != path_) browser_->setHtml(html);
        path_ = path;
        context_ = context;
        // An already visible window keeps the position the user may have moved it to.
        if (first) place();
        show();
        // Scrolling needs the laid-out document, so it follows show().
        browser_->scrollToAnchor(context == 0 ? QStringLiteral("contents") : QString::number(context));
        // Brings an already open window to the front as well, so a second F1 on a hidden-behind
        // window is not lost.
        raise();
        activateWindow();
        browser_->setFocus();
    }

    // Public so that CurrentHelp can report them. context_ stays -1 until the first topic is
    // shown.
    std::string path_;
    int context_ = -1;

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        // Only a plain Escape closes; Escape with any modifier goes on to QWidget.
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier)
            close();
        else
            QWidget::keyPressEvent(e);
    }

    bool eventFilter(QObject* watched, QEvent* e) override {
        // checkOnScreen_ is set only by place(), and it is cleared here on the first real expose.
        // Later exposes therefore never move a window the user has dragged.
        if (checkOnScreen_ && watched == windowHandle() && e->type() == QEvent::Expose &&
            windowHandle()->isExposed()) {
            checkOnScreen_ = false;
            keepOnScreen();
        }
        return QWidget::eventFilter(watched, e);
    }

  private:
    // Beside the owner's window, on the owner's screen. The owner's window
    // decoration stands in for this window's, which is not known before the
    // window manager has framed it (keepOnScreen corrects the guess).
    void place() {
        // The owner's top-level window gives both the screen and the frame to stand beside. With
        // no owner, the primary screen is used.
        QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        if (!screen) {
            // With no screen at all, only the size is set, and the window system chooses the
            // position.
            resize(kHelpSize);
            return;
        }
        // When there is no visible owner, a 1x1 rectangle at the centre of the screen stands in.
        // On a 1920x1080 area its right edge is 959, so the help window opens at x 960.
        QRect ownerFrame(screen->availableGeometry().center(), QSize(1, 1));
        QMargins decoration;
        if (owner && owner->isVisible() && owner->windowHandle()) {
            // The window's own view of its frame: QWidget's copy can be stale.
            ownerFrame = owner->windowHandle()->frameGeometry();
            decoration = owner->windowHandle()->frameMargins();
        }
        setGeometry(PlaceBeside(ownerFrame, kHelpSize, decoration, screen->availableGeometry()));
        // Creates the native window now, so windowHandle() exists and the filter can be installed
        // before show().
        create();
        if (windowHandle()) {
            windowHandle()->installEventFilter(this);
            checkOnScreen_ = true;
        }
    }

    // Once shown and framed: moves the window back onto the screen where its
    // real decoration makes it stick out.
    void keepOnScreen() {
        if (!screen() || !windowHandle()) return;
        const QRect available = screen()->availableGeometry();
        const QRect outer = windowHandle()->frameGeometry();
        // Each term is non-zero only on the side that sticks out. With available 0..1919 and a
        // frame spanning -10..700, dx = 10 + 0 = 10; with a frame right edge of 1930, dx = 0 - 11
        // = -11.
        const int dx =
            std::max(0, available.left() - outer.left()) + std::min(0, available.right() - outer.right());
        const int dy =
            std::max(0, available.top() - outer.top()) + std::min(0, available.bottom() - outer.bottom());
        // Moving the client geometry by the same offset carries the frame with it.
        if (dx != 0 || dy != 0) setGeometry(geometry().translated(dx, dy));
    }

    bool checkOnScreen_ = false;
    QTextBrowser* browser_;
};

// Goes null by itself when the window is deleted, whether by closing, by delete below, or together
// with its owner.
QPointer<HelpWindow> window;

} // namespace

QRect PlaceBeside(const QRect& owner, QSize size, const QMargins& decoration, const QRect& screen) {
    // Works in outer (framed) sizes, each cut to the screen, so the result always fits even on a
    // small screen.
    const int outerWidth = std::min(size.width() + decoration.left() + decoration.right(), screen.width());
    const int outerHeight = std::min(size.height() + decoration.top() + decoration.bottom(), screen.height());
    // The largest left edge that keeps the outer right edge on screen. Example with screen 0..1919
    // and outer width 660: maxX is 1260. An owner spanning 100..1099 gets x 1100 (right side). An
    // owner spanning 700..1599 gets x 40 (left side). An owner spanning 300..1599 has neither side
    // free, so 1600 is clamped to 1260.
    const int maxX = screen.right() - outerWidth + 1;
    const auto fits = [&](int x) { return x >= screen.left() && x <= maxX; };
    int x;
    if (fits(owner.right() + 1))
        x = owner.right() + 1; // right of the owner
    else if (fits(owner.left() - outerWidth))
        x = owner.left() - outerWidth; // left of it
    else
        x = std::clamp(owner.right() + 1, screen.left(), maxX); // over its right part
    // The top edge follows the owner's top, clamped so that the outer bottom stays on screen.
    const int y = std::clamp(owner.top(), screen.top(), screen.bottom() - outerHeight + 1);
    // Converts the outer rectangle back to the client rectangle by removing the decoration on each
    // side.
    return QRect(x + decoration.left(), y + decoration.top(),
                 outerWidth - decoration.left() - decoration.right(),
                 outerHeight - decoration.top() - decoration.bottom());
}

bool OpenHelpWindow(QWidget* owner, const std::string& path, int context, const std::string& title) {
    QFile file(QString::fromStdString(path));
    // The file is checked before the window is touched, so a failure leaves any open help window
    // as it was.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxHelpBytes) return false;
    const QString html = QString::fromUtf8(file.readAll());
    QWidget* ownerWindow = owner ? owner->window() : nullptr;
    // A window of another owner is deleted rather than reparented, and the new one belongs to the
    // current owner's top-level window.
    if (window && window->parentWidget() != ownerWindow) delete window;
    if (!window) window = new HelpWindow(ownerWindow);
    window->setWindowTitle(QString::fromStdString(title));
    window->showTopic(html, path, context);
    return true;
}

void CloseHelpWindow() {
    if (window) window->close();
}

void RetitleHelpWindow(const std::string& title) {
    if (window) window->setWindowTitle(QString::fromStdString(title));
}

QWidget* HelpWindowWidget() {
    // A hidden window counts as no window, the same rule CurrentHelp uses.
    return window && window->isVisible() ? window.data() : nullptr;
}

HelpState CurrentHelp() {
    HelpState state;
    if (window && window->isVisible()) {
        state.open = true;
        state.path = window->path_;
        state.context = window->context_;
    }
    return state;
}

} // namespace platform
