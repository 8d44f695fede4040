// bench-batch-mode <project folder> <output folder> <book>...
//
// One batch-mode run as a user makes it: the wizard's batch page (offscreen),
// the books dropped on the wizard (their pages counted by djvused), no test
// pass, scripts kept in the output folder, HTML off, every book burned. Process
// is pressed and the program ends when the run is over. Exit code 0 when the run
// went through without a message, else 1.
#include "gui/program_paths.h"
#include "gui/wizard_frame.h"
#include "modes/batch_mode_page.h"
#include "modes/workflow_pages.h"
#include "tests/support/platform/scripted_prompter.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench-batch-mode <project folder> <output folder> <book>...\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const std::string scratch = (std::filesystem::temp_directory_path() / "bench-batch-mode.ini").string();
    gui::OverrideProgramPaths({scratch, {}, {}});
    modes::RegisterWorkflowPages();
    platform::ScriptedPrompter prompts;

    gui::WizardFrame frame;
    if (!frame.createModeless(nullptr)) return 1;
    frame.ShowWizardPage(1);
    auto* page = dynamic_cast<modes::BatchModePage*>(frame.currentPage());
    if (page == nullptr) return 1;
    using P = modes::BatchModePage;
    page->setText(P::kProject, argv[1]);
    page->setText(P::kOutput, argv[2]);
    page->check(P::kSaveOcr, true);
    page->check(P::kBurn, true);
    page->check(P::kIgnore, false);
    page->check(P::kTestFirst, false);
    page->check(P::kHtml, false);
    page->setText(P::kStartPage, "1");
    page->onDrop(std::vector<std::string>(argv + 3, argv + argc));
    page->sendCommand(P::kProcess);

    bool clean = page->bookCount() == argc - 3;
    for (const auto& m : prompts.messages()) {
        std::fprintf(stderr, "%s: %s\n", m.caption.c_str(), m.text.c_str());
        clean = false;
    }
    frame.destroy();
    std::remove(scratch.c_str());
    return clean ? 0 : 1;
}
