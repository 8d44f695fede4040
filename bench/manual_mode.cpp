// bench-manual-mode <project folder> <output file> <book>
//
// One manual-mode run as a user makes it: the wizard's manual page (offscreen)
// with the whole project, test before processing on, HTML off, burning into the
// book; Process is pressed and the program ends when the run is over. An
// existing output file is overwritten. Exit code 0 when the run went through
// without a message, else 1.
#include "gui/program_paths.h"
#include "gui/settings.h"
#include "gui/wizard_frame.h"
#include "modes/manual_mode_page.h"
#include "modes/workflow_pages.h"
#include "tests/support/platform/scripted_prompter.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench-manual-mode <project folder> <output file> <book>\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const std::string scratch = (std::filesystem::temp_directory_path() / "bench-manual-mode.ini").string();
    gui::OverrideProgramPaths({scratch, {}, {}});
    modes::RegisterWorkflowPages();
    platform::ScriptedPrompter prompts;
    prompts.answerMessage(platform::IdYes); // overwrite the output of the previous run

    gui::WizardFrame frame;
    if (!frame.createModeless(nullptr)) return 1;
    frame.ShowWizardPage(2);
    auto* page = dynamic_cast<modes::ManualModePage*>(frame.currentPage());
    if (page == nullptr) return 1;
    using P = modes::ManualModePage;
    page->setText(P::kProject, argv[1]);
    page->setText(P::kOutput, argv[2]);
    page->check(P::kBurn, true);
    page->setText(P::kDjvuFile, argv[3]);
    page->check(P::kAllPages, true);
    page->check(P::kIgnore, false);
    page->check(P::kTestFirst, true);
    page->check(P::kHtml, false);
    page->setText(P::kDjvuStartPage, "1");
    page->sendCommand(P::kProcess);

    bool clean = true;
    for (const auto& m : prompts.messages())
        if (m.caption != "Lintava") {
            std::fprintf(stderr, "%s: %s\n", m.caption.c_str(), m.text.c_str());
            clean = false;
        }
    frame.destroy();
    std::remove(scratch.c_str());
    return clean ? 0 : 1;
}
