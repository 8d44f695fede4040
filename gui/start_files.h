// Files named on lintava's command line (a desktop entry's %F, or a book opened
// with lintava from a file manager).
#pragma once

#include <QStringList>

namespace gui {

class WizardFrame;

// Once the frame is up, shows the burn page and gives it each file as a drop of
// its own: a DjVu book goes into the book field, any other file into the OCR-file
// field. Nothing happens without files. `arguments` are the program's arguments
// after Qt took its own, the program's name first.
void OpenFilesAtStart(WizardFrame& frame, const QStringList& arguments);

} // namespace gui
