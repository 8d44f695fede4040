/*
 * Finds a dialog template in the resource folder ":/dialogs" by number or by name, and builds its
 * widgets. The build uses a QUiLoader subclass that turns the form's first created widget into the
 * layer's host (a HostWidget or a HostDialog), creates the layer's three custom control classes by
 * class name, and leaves every other class to QUiLoader. Each Loader serves one load, since the
 * flag that marks the top level is never reset.
 */
#include "gui/platform/template_loader.h"

#include "gui/platform/animation_control.h"
#include "gui/platform/host_widgets.h"
#include "gui/platform/owner_draw_button.h"
#include "gui/platform/picture_label.h"

#include <QDir>
#include <QFile>
#include <QUiLoader>

namespace platform {

namespace {

class Loader : public QUiLoader {
  public:
    explicit Loader(bool child) : child_(child) {}

    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override {
        QWidget* w = nullptr;
        // Relies on the first createWidget call being the form's root; every later call creates a
        // control.
        if (!topCreated_) {
            topCreated_ = true;
            if (child_)
                w = new HostWidget(parent);
            else
                w = new HostDialog(parent);
        } else if (className == QLatin1String("OwnerDrawButton")) {
            w = new OwnerDrawButton(parent);
        } else if (className == QLatin1String("AnimationControl")) {
            w = new AnimationControl(parent);
        } else if (className == QLatin1String("PictureLabel")) {
            w = new PictureLabel(parent);
        } else {
            // Classes not listed here keep QUiLoader's own creation, which sets the object name
            // itself.
            return QUiLoader::createWidget(className, parent, name);
        }
        // The name from the template is kept, so code can find the control by its object name.
        w->setObjectName(name);
        return w;
    }

  private:
    bool child_;
    bool topCreated_ = false;
};

} // namespace

QString FindTemplate(int id, const QString& name) {
    QDir dir(QStringLiteral(":/dialogs"));
    // Id 0 means a lookup by name only: "<name>.ui".
    if (id == 0) {
        QString path = dir.filePath(name + QStringLiteral(".ui"));
        return QFile::exists(path) ? path : QString();
    }
    const QString exact = dir.filePath(QString::number(id) + QStringLiteral(".ui"));
    // An exact "<id>.ui" wins over any "<id>_*.ui".
    if (QFile::exists(exact)) return exact;
    const QStringList found =
        dir.entryList({QString::number(id) + QStringLiteral("_*.ui")}, QDir::Files, QDir::Name);
    // Sorted by name, so among several matches the first wins: "12_a.ui" before "12_b.ui".
    return found.isEmpty() ? QString() : dir.filePath(found.first());
}

QWidget* LoadTemplate(const QString& path, QWidget* parent, bool child) {
    QFile file(path);
    // An empty path, meaning FindTemplate found nothing, yields null without trying to open a
    // file.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return nullptr;
    Loader loader(child);
    return loader.load(&file, parent);
}

} // namespace platform
