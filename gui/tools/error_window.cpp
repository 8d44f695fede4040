/*
 * Shows the text given at construction in a black-on-white read-only field and hides the Save as
 * text button. The window closes only on OK or Cancel clicks, returning that button's id.
 */
#include "gui/tools/error_window.h"

#include "gui/language_pack.h"

#include <QPalette>
#include <QWidget>

namespace tools {

void ErrorWindow::onInit() {
    gui::ApplyToDialog(*this, "error_DLG");
    setText(kText, text_);
    // The read-only text shows on white, as an editable field would.
    if (QWidget* field = control(kText)) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Text, Qt::black);
        field->setPalette(palette);
    }
    show(kSaveAsText, false);
}

void ErrorWindow::onCommand(int id, int code) {
    if ((id == platform::IdOk || id == platform::IdCancel) && code == platform::Clicked) endDialog(id);
}

} // namespace tools
