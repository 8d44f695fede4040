// lintava: the desktop wizard. Start-up reads the language choice, sets the
// title and runs the wizard frame until it closes.
#include "gui/app_errors.h"
#include "gui/language_pack.h"
#include "gui/settings.h"
#include "gui/start_files.h"
#include "gui/wizard_frame.h"
#include "ids/strings.h"
#include "modes/workflow_pages.h"
#include "tools/process_runner.h"
#include "tools/work_files.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lintava"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/1310.png")));
    gui::InstallOutOfMemoryHandler();
    // The workflow pages.
    modes::RegisterWorkflowPages();

    // Scripts a crashed run left in the temporary folder go now; those beside books
    // and output files go when the next run works in that folder.
    tools::RemoveLeftoverWorkFiles(tools::TemporaryFolder());

    gui::ReadLanguageSetting();
    gui::AppTitle() = gui::LangText(ids::text::kAppTitle); // no pack is loaded yet: always the built-in title

    gui::WizardFrame frame;
    gui::OpenFilesAtStart(frame, QApplication::arguments());
    if (frame.runModal(nullptr) < 0) gui::FatalError(ids::text::kCannotInitialize);
    // A tool left running by a cancelled burn ends with the program, so that no
    // child outlives it.
    tools::EndAbandonedChildren();
    return 0;
}
