#include "help_window.h"

#include <QDesktopServices>
#include <QFile>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace platform {

namespace {

constexpr qint64 kMaxHelpBytes = 4 * 1024 * 1024;

class HelpWindow : public QWidget {
  public:
    HelpWindow() {
        setWindowTitle(QStringLiteral("Help"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        browser_ = new QTextBrowser(this);
        browser_->setOpenLinks(false);
        layout->addWidget(browser_);
        QObject::connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
            if (url.scheme().isEmpty() && url.path().isEmpty())
                browser_->scrollToAnchor(url.fragment());
            else
                QDesktopServices::openUrl(url);
        });
        resize(640, 520);
    }

    void showTopic(const QString& html, const std::string& path, int context) {
        if (path != path_) browser_->setHtml(html);
        path_ = path;
        context_ = context;
        if (context == 0)
            browser_->scrollToAnchor(QStringLiteral("contents"));
        else
            browser_->scrollToAnchor(QString::number(context));
        show();
        raise();
        activateWindow();
    }

    std::string path_;
    int context_ = -1;

  private:
    QTextBrowser* browser_;
};

QPointer<HelpWindow> window;

} // namespace

bool OpenHelpWindow(QWidget*, const std::string& path, int context) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxHelpBytes) return false;
    const QString html = QString::fromUtf8(file.readAll());
    if (!window) window = new HelpWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->showTopic(html, path, context);
    return true;
}

void CloseHelpWindow() {
    if (window) window->close();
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
