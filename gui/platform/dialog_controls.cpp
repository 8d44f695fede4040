// Text, state and font operations on a dialog's controls.
#include "gui/platform/dialog.h"

#include "gui/platform/accessible_names.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QValidator>

#include <climits>

namespace platform {

namespace {

// Rejects edits that would make the text longer than a number of UTF-8 bytes.
class ByteLimit : public QValidator {
  public:
    ByteLimit(int maxBytes, QObject* parent) : QValidator(parent), maxBytes_(maxBytes) {}
    // Counts UTF-8 bytes, not characters: with maxBytes 3, "ab" plus "é" is 4 bytes, and the whole
    // edit is refused as Invalid rather than cut short.
    State validate(QString& input, int&) const override {
        return input.toUtf8().size() <= maxBytes_ ? Acceptable : Invalid;
    }

  private:
    int maxBytes_;
};

} // namespace

// Writes the text according to the control's type. A non-editable drop-down ignores it, a spin box
// ignores non-numeric text, and any unlisted widget gets it as its window title.
void Dialog::setText(int id, const std::string& text) {
    QWidget* c = control(id);
    if (!c) return;
    const QString t = QString::fromStdString(text);
    if (auto* l = qobject_cast<QLabel*>(c)) {
        // rawText keeps the text as given, mnemonic marker included, so text() returns exactly
        // what was set.
        l->setProperty("rawText", t);
        // A label with a buddy shows the marker as its mnemonic; it names the buddy too.
        l->setText(l->buddy() ? t : StripMnemonic(t));
        NameBuddyOf(l);
        NameValueLabel(l);
    } else if (auto* b = qobject_cast<QAbstractButton*>(c)) {
        b->setText(t);
    } else if (auto* e = qobject_cast<QLineEdit*>(c)) {
        e->setText(t);
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(c)) {
        pe->setPlainText(t);
    } else if (auto* te = qobject_cast<QTextEdit*>(c)) {
        te->setPlainText(t);
    } else if (auto* g = qobject_cast<QGroupBox*>(c)) {
        g->setTitle(t);
    } else if (auto* cb = qobject_cast<QComboBox*>(c)) {
        if (cb->isEditable()) cb->setEditText(t);
    } else if (auto* sb = qobject_cast<QSpinBox*>(c)) {
        bool number = false;
        const int value = t.trimmed().toInt(&number);
        if (number) sb->setValue(value); // kept within the box's range
    } else {
        c->setWindowTitle(t);
    }
}

// Follows setText's type order. A label set through setText returns its raw text, not the stripped
// text it shows.
std::string Dialog::text(int id) const {
    QWidget* c = control(id);
    if (!c) return {};
    QString t;
    if (auto* l = qobject_cast<QLabel*>(c)) {
        const QVariant raw = l->property("rawText");
        t = raw.isValid() ? raw.toString() : l->text();
    } else if (auto* b = qobject_cast<QAbstractButton*>(c)) {
        t = b->text();
    } else if (auto* e = qobject_cast<QLineEdit*>(c)) {
        t = e->text();
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(c)) {
        t = pe->toPlainText();
    } else if (auto* te = qobject_cast<QTextEdit*>(c)) {
        t = te->toPlainText();
    } else if (auto* g = qobject_cast<QGroupBox*>(c)) {
        t = g->title();
    } else if (auto* cb = qobject_cast<QComboBox*>(c)) {
        t = cb->currentText();
    } else if (auto* sb = qobject_cast<QSpinBox*>(c)) {
        t = QString::number(sb->value());
    } else {
        t = c->windowTitle();
    }
    return t.toStdString();
}

void Dialog::setInt(int id, int value) {
    setText(id, std::to_string(value));
}

// Example: "  -42 " gives -42 with ok true, while "+5", "4x" and "4 2" give 0 with ok false. Only
// spaces count as blanks. The limit is checked after each digit, so value stays far inside long
// long.
int Dialog::intValue(int id, bool* ok, bool isSigned) const {
    if (ok) *ok = false;
    const std::string t = text(id);
    size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    bool negative = false;
    if (isSigned && i < t.size() && t[i] == '-') {
        negative = true;
        ++i;
    }
    const size_t digitsStart = i;
    long long value = 0;
    // With 32-bit int, unsigned mode accepts up to 4294967295 and returns the same bits, so that
    // value comes back as -1. The negative limit is 2147483648, so INT_MIN itself fits.
    const long long limit = isSigned ? (negative ? -static_cast<long long>(INT_MIN) : INT_MAX) : UINT_MAX;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
        value = value * 10 + (t[i] - '0');
        if (value > limit) return 0;
        ++i;
    }
    if (i == digitsStart) return 0;
    while (i < t.size() && t[i] == ' ') ++i;
    if (i != t.size()) return 0;
    if (ok) *ok = true;
    if (negative) return static_cast<int>(-value);
    return static_cast<int>(static_cast<unsigned>(value));
}

void Dialog::limitText(int id, int maxBytes) {
    if (auto* e = qobject_cast<QLineEdit*>(control(id))) {
        // Any validator already on the edit is deleted first, so repeated calls leave only the
        // newest limit. Controls that are not line edits are ignored.
        delete e->validator();
        e->setValidator(new ByteLimit(maxBytes, e));
    }
}

void Dialog::enable(int id, bool on) {
    if (QWidget* c = control(id)) c->setEnabled(on);
}

bool Dialog::isEnabled(int id) const {
    QWidget* c = control(id);
    return c && c->isEnabled();
}

void Dialog::show(int id, bool on) {
    if (QWidget* c = control(id)) c->setVisible(on);
}

bool Dialog::isShown(int id) const {
    QWidget* c = control(id);
    // isHidden, unlike isVisible, ignores hidden ancestors, so a control on a hidden page still
    // reports shown.
    return c && !c->isHidden();
}

void Dialog::check(int id, bool on) {
    if (auto* b = qobject_cast<QAbstractButton*>(control(id))) {
        // Radios of one group exclude each other only when the program says so.
        const bool exclusive = b->autoExclusive();
        // Qt will not clear the checked button of an auto-exclusive group, so exclusivity is
        // switched off for the clearing and restored afterwards.
        if (!on) b->setAutoExclusive(false);
        // quietChecks_ keeps the toggled signal this causes from reaching onCommand.
        ++quietChecks_;
        b->setChecked(on);
        --quietChecks_;
        b->setAutoExclusive(exclusive);
    }
}

bool Dialog::isChecked(int id) const {
    auto* b = qobject_cast<QAbstractButton*>(control(id));
    return b && b->isChecked();
}

void Dialog::checkRadio(int first, int last, int id) {
    // Example: first 10, last 12 and id 11 clear 10 and 12, then check 11.
    for (int i = first; i <= last; ++i)
        if (i != id) check(i, false);
    check(id, true);
}

void Dialog::focus(int id) {
    if (QWidget* c = control(id)) c->setFocus(Qt::OtherFocusReason);
}

void Dialog::focusFirstControl() {
    if (!widget_) return;
    QWidget* window = widget_->window();
    if (QWidget* held = window->focusWidget(); held && widget_->isAncestorOf(held)) return;
    // Walks the focus chain once around from the dialog widget. It takes only the dialog's own
    // enabled, visible descendants that accept Tab focus.
    for (QWidget* w = widget_->nextInFocusChain(); w && w != widget_; w = w->nextInFocusChain()) {
        if (widget_->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(window) &&
            (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void Dialog::setControlFont(int id, const QFont& font) {
    if (QWidget* c = control(id)) c->setFont(font);
}

int Dialog::textWidth(int id, const std::string& text) const {
    QWidget* c = control(id);
    // Falls back to the dialog's font, then to a default QFont, when the control or window is
    // missing.
    const QFontMetrics fm(c ? c->font() : (widget_ ? widget_->font() : QFont()));
    return fm.horizontalAdvance(QString::fromStdString(text));
}

} // namespace platform
