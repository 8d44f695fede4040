#include "gui/start_files.h"

#include "gui/wizard_frame.h"

#include <QFileInfo>
#include <QTimer>

#include <string>
#include <vector>

namespace gui {
namespace {

constexpr int kBurnMode = 4; // the mode code and page index of the burn page

} // namespace

void OpenFilesAtStart(WizardFrame& frame, const QStringList& arguments) {
    std::vector<std::string> files;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        files.push_back(QFileInfo(arguments[i]).absoluteFilePath().toStdString());
    if (files.empty()) return;
    // The frame's start shows the mode page first; the switch follows in its loop.
    QTimer::singleShot(0, [&frame, files] {
        if (frame.ended()) return;
        frame.selectedMode = kBurnMode;
        frame.ShowWizardPage(kBurnMode);
        for (const std::string& file : files) frame.onDrop({file});
    });
}

} // namespace gui
