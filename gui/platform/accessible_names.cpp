#include "gui/platform/accessible_names.h"

#include <QLabel>
#include <QWidget>

namespace platform {

QString StripMnemonic(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
            shown += text[i];
        } else if (text[i] != u'&') {
            shown += text[i];
        }
    }
    return shown;
}

void NameBuddyOf(QLabel* label) {
    // Set explicitly: Qt derives a name from the buddy for edits, but not for
    // list views or buttons, and not on every platform for drop-downs.
    QWidget* buddy = label->buddy();
    if (!buddy) return;
    const QString caption = StripMnemonic(label->text());
    if (auto* value = qobject_cast<QLabel*>(buddy)) {
        // A value shown beside its caption (a counter) is read with its caption.
        value->setProperty("accessibleCaption", caption);
        NameValueLabel(value);
    } else {
        buddy->setAccessibleName(caption);
    }
}

void NameValueLabel(QLabel* value) {
    const QVariant caption = value->property("accessibleCaption");
    if (caption.isValid()) value->setAccessibleName((caption.toString() + u' ' + value->text()).trimmed());
}

void ParkNeverShownControls(QWidget* top) {
    QWidget* park = nullptr;
    for (QWidget* c : top->findChildren<QWidget*>()) {
        if (!c->property("neverShown").toBool()) continue;
        // A window never shown gets no platform window, and the accessibility
        // bus lists only those; a hidden child would be listed as "not showing".
        if (!park) park = new QWidget(top, Qt::Window);
        c->hide();
        c->setParent(park);
    }
}

void NameFieldsByLabels(QWidget* top) {
    for (QLabel* label : top->findChildren<QLabel*>()) NameBuddyOf(label);
}

} // namespace platform
