#include "accessible_names.h"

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
    if (QWidget* buddy = label->buddy()) buddy->setAccessibleName(StripMnemonic(label->text()));
}

void NameFieldsByLabels(QWidget* top) {
    for (QLabel* label : top->findChildren<QLabel*>()) NameBuddyOf(label);
}

} // namespace platform
