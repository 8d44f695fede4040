/*
 * Burns an OCR script into one DjVu book. The two path fields are filled by typing, by the browse
 * buttons or by dropping a single file. The browse buttons and drops also store the chosen file's
 * folder in the shared burn settings, which are read when the page opens and written back when it
 * is destroyed. Process is enabled only while both fields hold text. While the burn runs, frame
 * drops are refused and burning_ keeps the page from closing.
 */
#include "modes/burn_ocr_page.h"

#include "gui/choosers.h"
#include "gui/file_filters.h"
#include "gui/settings.h"
#include "gui/tools/burn.h"
#include "ids/controls.h"
#include "ids/strings.h"
#include "modes/path_names.h"
#include "modes/run_summary.h"

namespace modes {

BurnOcrPage::BurnOcrPage()
    : WizardPage(ids::burn_ocr_page::kTemplate, "burnocrSDLG", ids::text::kBurnPageTitle) {}

void BurnOcrPage::onInit() {
    startPage(ids::text::kFinishButton);
    limitText(kOcrFile, 254);
    limitText(kDjvuFile, 254);
    gui::ReadBurnSettings();
    acceptFrameDrops(true);
    updateProcess();
}

void BurnOcrPage::onDestroy() {
    gui::WriteBurnSettings();
    acceptFrameDrops(false);
}

void BurnOcrPage::onCommand(int id, int code) {
    gui::BurnSettings& settings = gui::AppSettings().burn;
    // An edit change in either field re-checks whether Process may be enabled.
    if (code == platform::EditChanged) {
        updateProcess();
        return;
    }
    if (code != platform::Clicked) return;
    switch (id) {
    case kOcrBrowse:
        browse(kOcrFile, ids::text::kChooseOcrFile, settings.ocrPath,
               {gui::TextFilesFilter(), gui::AllFilesFilter()});
        break;
    case kDjvuBrowse:
        browse(kDjvuFile, ids::text::kChooseDjvuFile, settings.djvuPath,
               {gui::DjvuFilesFilter(), gui::AllFilesFilter()});
        break;
    case kProcess:
        process();
        break;
    default:
        break;
    }
}

void BurnOcrPage::onDrop(const std::vector<std::string>& paths) {
    // Only a single dropped path is used. A path with a DjVu name fills the book field and any
    // other path fills the OCR field.
    if (paths.size() != 1) return;
    gui::BurnSettings& settings = gui::AppSettings().burn;
    const std::string& path = paths.front();
    if (IsDjvuName(path)) {
        setText(kDjvuFile, path);
        settings.djvuPath = FolderWithSlash(path);
    } else {
        setText(kOcrFile, path);
        settings.ocrPath = FolderWithSlash(path);
    }
}

void BurnOcrPage::updateProcess() {
    enable(kProcess, !text(kOcrFile).empty() && !text(kDjvuFile).empty());
}

void BurnOcrPage::browse(int field, int titleId, std::string& folder,
                         const std::vector<platform::FileFilter>& filters) {
    const std::string current = text(field);
    std::string chosen;
    // The chooser starts at the field's current text, or at the folder last used when the field is
    // empty. Cancelling leaves both the field and the folder unchanged.
    if (!gui::ChooseOpenFile(this, titleId, current.empty() ? folder : current, chosen, filters)) return;
    setText(field, chosen);
    folder = FolderWithSlash(chosen);
}

void BurnOcrPage::process() {
    const std::string ocr = text(kOcrFile), book = text(kDjvuFile);
    // Drops are turned off for the length of the burn, and burning_ makes mayClose refuse while
    // BurnDjvuFile runs.
    acceptFrameDrops(false);
    burning_ = true;
    const int burned = tools::BurnDjvuFile(this, book, ocr);
    burning_ = false;
    acceptFrameDrops(true);
    // A failure has been told already; a success gets its line.
    if (burned && exists()) ShowRunSummary({1, -1, 1, 0});
}

} // namespace modes
