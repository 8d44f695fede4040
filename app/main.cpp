// lintava: the desktop wizard. Start-up reads the language choice, sets the
// title and runs the wizard frame until it closes.
#include "app_errors.h"
#include "debug_trace.h"
#include "engine_ui.h"
#include "ids/strings.h"
#include "language_pack.h"
#include "settings.h"
#include "start_files.h"
#include "wizard_frame.h"
#include "work_files.h"
#include "workflow_pages.h"

#include <QApplication>
#include <QIcon>

namespace {

void TraceFromEngine(const char* text) {
    gui::DebugTrace("%s", text);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lintava"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/1310.png")));
    gui::InstallOutOfMemoryHandler();
    engine::Ui().guiBuild = true;
    engine::Ui().debugTrace = TraceFromEngine;
    // The workflow pages that exist so far; the others show a placeholder page.
    modes::RegisterWorkflowPages();

    // Scripts a crashed run left in the temporary folder go now; those beside books
    // and output files go when the next run works in that folder.
    tools::RemoveLeftoverWorkFiles(tools::TemporaryFolder());

    gui::ReadLanguageSetting();
    gui::AppTitle() = gui::LangText(ids::text::kAppTitle); // no pack is loaded yet: always the built-in title

    gui::WizardFrame frame;
    gui::OpenFilesAtStart(frame, QApplication::arguments());
    if (frame.runModal(nullptr) < 0) gui::FatalError(ids::text::kCannotInitialize);
    gui::CloseDebugTrace();
    return 0;
}
