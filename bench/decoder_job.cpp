// bench-decoder-job <output folder> <book> <dpi> [jobs]
//
// One decoding run as a user makes it: the wizard's decoder page (offscreen),
// the book dropped on it, the output folder set, TIFF of all layers at the given
// resolution, every page, the letter naming (aa_0001.tif, ...); Process is
// pressed, the closing question about the project file is answered No, and the
// program ends when the run is over. It is built into the program folder, so
// that it finds the decoder in "decoder/" beside itself as lintava does. Exit
// code 0 when every page was decoded and nothing but that question was asked,
// else 1. `jobs` sets the page's "Parallel jobs" (default 1: one page at a
// time). With BENCH_JOB_TIMES set, the run's own wall time (from the press of
// Process to the end of the run, without the program's start and end) is
// appended to that file in milliseconds, one line per run.
#include "gui/program_paths.h"
#include "gui/wizard_frame.h"
#include "modes/decoder_page.h"
#include "modes/workflow_pages.h"
#include "tests/support/platform/scripted_prompter.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: bench-decoder-job <output folder> <book> <dpi> [jobs]\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const std::string scratch = (std::filesystem::temp_directory_path() / "bench-decoder-job.ini").string();
    gui::OverrideProgramPaths({scratch, {}, {}});
    modes::RegisterWorkflowPages();
    platform::ScriptedPrompter prompts;
    prompts.answerMessage(platform::IdNo); // "Save project file?"

    gui::WizardFrame frame;
    if (!frame.createModeless(nullptr)) return 1;
    frame.ShowWizardPage(3);
    auto* page = dynamic_cast<modes::DecoderPage*>(frame.currentPage());
    if (page == nullptr) return 1;
    namespace ids = ids::decoder_page;
    // A dropped book takes the options the controls show.
    page->listSetCurrent(ids::kOutFormat, 0); // tif
    page->listSetCurrent(ids::kLayer, 0);     // all
    page->setText(ids::kDpi, argv[3]);
    page->setText(ids::kPageRange, "all");
    page->onDrop({argv[2]});
    page->setText(ids::kOutputFolder, argv[1]);
    page->sendCommand(ids::kNameLetters);
    page->setInt(ids::kParallelJobs, argc == 5 ? std::atoi(argv[4]) : 1);
    const auto pressed = std::chrono::steady_clock::now();
    page->sendCommand(ids::kProcess);
    const std::chrono::duration<double, std::milli> run = std::chrono::steady_clock::now() - pressed;
    if (const char* times = std::getenv("BENCH_JOB_TIMES")) {
        if (std::FILE* file = std::fopen(times, "a")) {
            std::fprintf(file, "%.1f\n", run.count());
            std::fclose(file);
        }
    }

    const decoder::BookRecord* book = page->bookCount() == 1 ? page->book(0) : nullptr;
    bool clean = book != nullptr && book->processed > 0 && book->missingPages.empty() &&
                 prompts.messages().size() == 1;
    for (std::size_t i = 1; i < prompts.messages().size(); ++i) {
        const auto& m = prompts.messages()[i];
        std::fprintf(stderr, "%s: %s\n", m.caption.c_str(), m.text.c_str());
    }
    frame.destroy();
    std::remove(scratch.c_str());
    return clean ? 0 : 1;
}
