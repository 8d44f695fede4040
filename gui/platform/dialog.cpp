// Lifetime and message delivery of a Dialog.
#include "gui/platform/dialog.h"

#include "gui/platform/accessible_names.h"
#include "gui/platform/host_widgets.h"
#include "gui/platform/template_loader.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

Dialog::Dialog(int templateId) : templateId_(templateId) {}

Dialog::Dialog(std::string templateName) : templateName_(std::move(templateName)) {}

// Unlinks this dialog from both sides of the parent/children relation, so neither the parent nor
// any child keeps a pointer to this object.
Dialog::~Dialog() {
    if (widget_) destroy();
    if (parent_) std::erase(parent_->children_, this);
    for (Dialog* child : children_) child->parent_ = nullptr;
}

// Builds the window from the template and links the host widget back to this dialog. It resets the
// end state, so one Dialog object can be loaded again after an earlier run. Returns false, leaving
// widget_ untouched, when the template yields no widget.
bool Dialog::load(QWidget* parentWidget) {
    QWidget* w = LoadTemplate(FindTemplate(templateId_, QString::fromStdString(templateName_)), parentWidget,
                              loadAsChild_);
    if (!w) return false;
    widget_ = w;
    if (auto* host = dynamic_cast<HostDialog*>(w)) host->setDialog(this);
    if (auto* host = dynamic_cast<HostWidget*>(w)) host->setDialog(this);
    ended_ = false;
    endCode_ = 0;
    controls_.clear();
    // Rebuilds the id map from each descendant's ctrlId property. A missing, non-numeric or zero
    // id is skipped, and of two controls sharing an id, the one findChildren reaches first is
    // kept.
    for (QWidget* c : w->findChildren<QWidget*>()) {
        bool ok = false;
        const int id = c->property("ctrlId").toInt(&ok);
        if (ok && id != 0 && !controls_.count(id)) controls_[id] = c;
    }
    // Sizes given in dialog units become pixels of this dialog's font.
    for (QWidget* c : w->findChildren<QWidget*>()) {
        const QVariant size = c->property("dluSize");
        // Example: with a base unit of 7 and a font height of 16, a dluSize of 100x50 becomes
        // (100*7+2)/4 = 175 by (50*16+4)/8 = 100 pixels. dluFixedSize pins the size instead.
        if (size.isValid()) c->setMinimumSize(dialogUnitsToPixels(QRect(QPoint(0, 0), size.toSize())).size());
        const QVariant fixed = c->property("dluFixedSize");
        if (fixed.isValid()) c->setFixedSize(dialogUnitsToPixels(QRect(QPoint(0, 0), fixed.toSize())).size());
    }
    const QVariant topSize = w->property("dluSize");
    if (topSize.isValid())
        w->setMinimumSize(dialogUnitsToPixels(QRect(QPoint(0, 0), topSize.toSize())).size());
    NameFieldsByLabels(w);
    ParkNeverShownControls(w);
    wireControls();
    return true;
}

// Connects each mapped control's signal to deliverCommand with that control's id. Every connection
// uses the dialog window as its context, so it ends with the window, and destroy can cut them all
// with one disconnect per control by that context.
void Dialog::wireControls() {
    for (auto [id, c] : controls_) {
        const int cid = id;
        QWidget* ctx = widget_;
        if (auto* b = qobject_cast<QAbstractButton*>(c); b && b->isCheckable()) {
            // Check boxes and radios report a change of state, however it came:
            // a click, the keyboard, or an assistive tool's Toggle action, which
            // changes the state without a click. A radio reports only being
            // chosen, not losing its mark; the program's own changes are quiet.
            const bool radio = qobject_cast<QRadioButton*>(b) != nullptr;
            QObject::connect(b, &QAbstractButton::toggled, ctx, [this, cid, radio](bool on) {
                // Example: choosing radio 11 over radio 10 emits toggled(true) on 11 and
                // toggled(false) on 10, and only 11 is delivered. A check box delivers both
                // directions.
                if (quietChecks_ == 0 && (on || !radio)) deliverCommand(cid, Clicked);
            });
        } else if (auto* b = qobject_cast<QAbstractButton*>(c)) {
            QObject::connect(b, &QAbstractButton::clicked, ctx,
                             [this, cid] { deliverCommand(cid, Clicked); });
        } else if (auto* e = qobject_cast<QLineEdit*>(c)) {
            QObject::connect(e, &QLineEdit::textChanged, ctx,
                             [this, cid] { deliverCommand(cid, EditChanged); });
        } else if (auto* pe = qobject_cast<QPlainTextEdit*>(c)) {
            QObject::connect(pe, &QPlainTextEdit::textChanged, ctx,
                             [this, cid] { deliverCommand(cid, EditChanged); });
        } else if (auto* te = qobject_cast<QTextEdit*>(c)) {
            QObject::connect(te, &QTextEdit::textChanged, ctx,
                             [this, cid] { deliverCommand(cid, EditChanged); });
        } else if (auto* cb = qobject_cast<QComboBox*>(c)) {
            // activated is emitted for the user's choice only, so a setCurrentIndex from the
            // program needs no quiet counter here.
            QObject::connect(cb, &QComboBox::activated, ctx, [this, cid] { deliverCommand(cid, SelChange); });
        } else if (auto* lw = qobject_cast<QListWidget*>(c)) {
            QObject::connect(lw, &QListWidget::itemSelectionChanged, ctx, [this, cid] {
                // The list methods raise quietLists_ while they change the list, so only user-made
                // selection changes arrive.
                if (quietLists_ == 0) deliverCommand(cid, SelChange);
            });
            QObject::connect(lw, &QListWidget::itemDoubleClicked, ctx,
                             [this, cid] { deliverCommand(cid, DoubleClicked); });
        }
    }
}

// Runs onInit, then blocks in exec. If onInit already called endDialog, exec is skipped and that
// code is returned; after exec, a code given to endDialog replaces exec's own result. Destroy
// follows before returning, and -1 means the template failed to load.
int Dialog::runModal(Dialog* owner) {
    modal_ = true;
    parent_ = nullptr;
    QWidget* ownerWidget = owner && owner->widget_ ? owner->widget_->window() : nullptr;
    if (!load(ownerWidget)) {
        modal_ = false;
        return -1;
    }
    widget_->setWindowModality(Qt::ApplicationModal);
    onInit();
    int code = endCode_;
    // widget_ is a QPointer, so it is null here when onInit destroyed the window. The static_cast
    // relies on a top-level template loading as a HostDialog.
    if (!ended_ && widget_) {
        auto* host = static_cast<HostDialog*>(widget_.data());
        code = host->exec();
        if (ended_) code = endCode_;
    }
    destroy();
    modal_ = false;
    return code;
}

// Same load and onInit as a modal run but without exec, so it returns at once. A window that was
// ended or destroyed during onInit is left unshown.
bool Dialog::createModeless(Dialog* owner) {
    modal_ = false;
    parent_ = nullptr;
    if (!load(owner && owner->widget_ ? owner->widget_->window() : nullptr)) return false;
    onInit();
    if (widget_ && !ended_) widget_->show();
    return true;
}

bool Dialog::createChild(Dialog* parent, QWidget* host) {
    modal_ = false;
    parent_ = parent;
    loadAsChild_ = true;
    const bool ok = load(host);
    loadAsChild_ = false;
    if (!ok) {
        parent_ = nullptr;
        return false;
    }
    // The page is registered only after a successful load, so the parent's destroy takes this page
    // down with it.
    if (parent) parent->children_.push_back(this);
    if (host) {
        // A host without a layout gets a margin-free vertical one, so the page fills it.
        if (!host->layout()) {
            auto* layout = new QVBoxLayout(host);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        // In a grid the page covers the first cell, over what was placed there.
        if (auto* grid = qobject_cast<QGridLayout*>(host->layout()))
            grid->addWidget(widget_, 0, 0);
        else
            host->layout()->addWidget(widget_);
    }
    onInit();
    return true;
}

void Dialog::destroy() {
    // destroying_ blocks re-entry from onDestroy or a child. While it is set, the deliver calls do
    // nothing.
    if (!widget_ || destroying_) return;
    destroying_ = true;
    onDestroy();
    // Children go after their parent, as child windows do.
    std::vector<Dialog*> children = children_;
    for (Dialog* child : children) child->destroy();
    QWidget* w = widget_;
    widget_ = nullptr;
    for (auto [id, c] : controls_) QObject::disconnect(c, nullptr, w, nullptr);
    controls_.clear();
    if (auto* host = dynamic_cast<HostDialog*>(w)) host->setDialog(nullptr);
    if (auto* host = dynamic_cast<HostWidget*>(w)) host->setDialog(nullptr);
    w->hide();
    // Deleted by the event loop: a dialog may be destroyed from inside one of
    // its own controls' signals (a page replaced from its button's click).
    w->deleteLater();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = nullptr;
    destroying_ = false;
}

// The code is recorded even with no window; this is how an endDialog inside onInit reaches
// runModal. A modal HostDialog leaves exec through done(code), a modeless one is hidden, and a
// child page only records the code.
void Dialog::endDialog(int code) {
    ended_ = true;
    endCode_ = code;
    if (!widget_) return;
    if (auto* host = dynamic_cast<HostDialog*>(widget_.data())) {
        if (modal_)
            host->done(code);
        else
            host->hide();
    }
}

void Dialog::onCommand(int id, int code) {
    // By default, a click on IdOk (1) or IdCancel (2) ends a top-level dialog with that id as its
    // code. Child pages, which are not HostDialogs, ignore such clicks.
    if (code == Clicked && (id == IdOk || id == IdCancel) && dynamic_cast<HostDialog*>(widget_.data()))
        endDialog(id);
}

long Dialog::onMessage(int, long, long) {
    return 0;
}

void Dialog::deliverCommand(int id, int code) {
    // Commands are dropped before load, after destroy and while destroy runs.
    if (!widget_ || destroying_) return;
    onCommand(id, code);
}

void Dialog::deliverDrop(const std::vector<std::string>& paths) {
    if (!widget_ || destroying_) return;
    onDrop(paths);
}

bool Dialog::deliverHelp() {
    if (!widget_ || destroying_) return false;
    if (onHelp()) return true;
    // Help bubbles up the parent chain until some onHelp returns true; the result is false when
    // none does.
    return parent_ ? parent_->deliverHelp() : false;
}

void Dialog::deliverDrawItem(const DrawItem& item) {
    if (!widget_ || destroying_) return;
    onDrawItem(item);
}

void Dialog::windowClosing() {
    // Closing the window counts as clicking Cancel, so the default onCommand ends a HostDialog
    // with code 2.
    deliverCommand(IdCancel, Clicked);
}

void Dialog::sendCommand(int id, int code) {
    deliverCommand(id, code);
}

void Dialog::postCommand(int id, int code) {
    if (!widget_) return;
    QPointer<QWidget> w = widget_;
    // The command is queued to the window's event loop. At delivery it is dropped unless
    // DialogOfHost still maps the saved window to this dialog.
    QMetaObject::invokeMethod(
        widget_,
        [this, w, id, code] {
            if (DialogOfHost(w) == this) deliverCommand(id, code); // not when destroyed meanwhile
        },
        Qt::QueuedConnection);
}

long Dialog::sendMessage(int message, long param1, long param2) {
    if (!widget_ || destroying_) return 0;
    return onMessage(message, param1, param2);
}

void Dialog::postMessage(int message, long param1, long param2) {
    if (!widget_) return;
    QPointer<QWidget> w = widget_;
    QMetaObject::invokeMethod(
        widget_,
        [this, w, message, param1, param2] {
            if (DialogOfHost(w) == this) sendMessage(message, param1, param2);
        },
        Qt::QueuedConnection);
}

void Dialog::requestHelp() {
    deliverHelp();
}

void Dialog::setTitle(const std::string& text) {
    if (widget_) widget_->setWindowTitle(QString::fromStdString(text));
}

std::string Dialog::title() const {
    return widget_ ? widget_->windowTitle().toStdString() : std::string();
}

void Dialog::acceptDrops(bool on) {
    if (widget_) widget_->setAcceptDrops(on);
}

bool Dialog::acceptsDrops() const {
    return widget_ && widget_->acceptDrops();
}

QWidget* Dialog::control(int id) const {
    auto it = controls_.find(id);
    return it == controls_.end() ? nullptr : it->second;
}

std::vector<int> Dialog::controlIds() const {
    // The ids come out ascending, since controls_ is an ordered map.
    std::vector<int> ids;
    for (const auto& [id, c] : controls_) ids.push_back(id);
    return ids;
}

int Dialog::dialogBaseUnitX() const {
    const QFont font = widget_ ? widget_->font() : QApplication::font();
    const QFontMetrics fm(font);
    const int width =
        fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Half the width of two average letters, rounded: a 52-letter width of 364 gives 364/26 = 14,
    // then (14+1)/2 = 7.
    return (width / 26 + 1) / 2;
}

QRect Dialog::dialogUnitsToPixels(const QRect& units) const {
    const QFont font = widget_ ? widget_->font() : QApplication::font();
    const int bx = dialogBaseUnitX();
    const int by = QFontMetrics(font).height();
    // x units are quarters and y units are eighths of the base units, each rounded to the nearest
    // pixel. Sizes scale the same way as positions.
    auto mx = [bx](int v) { return (v * bx + 2) / 4; };
    auto my = [by](int v) { return (v * by + 4) / 8; };
    return QRect(mx(units.x()), my(units.y()), mx(units.width()), my(units.height()));
}

} // namespace platform
