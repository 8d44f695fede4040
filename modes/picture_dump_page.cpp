/*
 * Runs the picture dump page, which keeps a project folder and an output file in the dump
 * settings. It reads them from storage on every init and writes them back on destroy. Test runs a
 * test conversion of the project from page 1. Process confirms any overwrite, enters the project
 * folder, and counts the project's .frf work files. It then runs a conversion whose job writes
 * every file's picture information to the output file, and shows a summary while the page still
 * exists.
 */
#include "modes/picture_dump_page.h"

#include "engine/input_file_list.h"
#include "gui/choosers.h"
#include "gui/enter_folder.h"
#include "gui/file_filters.h"
#include "gui/language_pack.h"
#include "gui/platform/prompter.h"
#include "gui/settings.h"
#include "ids/controls.h"
#include "ids/strings.h"
#include "modes/conversion_dialog.h"
#include "modes/path_names.h"
#include "modes/run_summary.h"
#include "tools/djvused_reason.h"
#include "tools/message_format.h"
#include "tools/work_files.h"

#include <cerrno>

#include <cstdio>
#include <cstdlib>

namespace modes {

// This page's messages are fixed English texts; only the caption is looked up.
PictureDumpPage::PictureDumpPage()
    : WizardPage(ids::picture_dump_page::kTemplate, "picturedumpSDLG", ids::text::kPictureDumpPageTitle) {}

// Settings are read from storage on every init, so edits survive only through onDestroy's write.
void PictureDumpPage::onInit() {
    startPage(ids::text::kNextButton);
    gui::ReadDumpSettings();
    limitText(kProject, 254);
    limitText(kOutput, 254);
    const gui::DumpSettings& settings = gui::AppSettings().dump;
    setText(kProject, settings.projectFolder);
    setText(kOutput, settings.outputFile);
    updateButtons();
}

void PictureDumpPage::onDestroy() {
    readFields();
    gui::WriteDumpSettings();
}

void PictureDumpPage::readFields() {
    gui::DumpSettings& settings = gui::AppSettings().dump;
    settings.projectFolder = text(kProject);
    settings.outputFile = text(kOutput);
}

// Process needs both paths, while Test needs only the project folder.
void PictureDumpPage::updateButtons() {
    enable(kProcess, !text(kProject).empty() && !text(kOutput).empty());
    enable(kTestProject, !text(kProject).empty());
}

void PictureDumpPage::onCommand(int id, int code) {
    if (code == platform::EditChanged) {
        if (id == kProject || id == kOutput) updateButtons();
        return;
    }
    if (code != platform::Clicked) return;
    std::string chosen;
    switch (id) {
    case kProjectBrowse:
        if (gui::BrowseForFolder(this, text(kProject), chosen)) setText(kProject, chosen);
        break;
    case kOutputBrowse:
        chosen = text(kOutput);
        if (gui::ChooseSaveFile(this, ids::text::kChoosePictureInfoFile, FolderWithSlash(chosen), chosen,
                                {gui::TextFilesFilter(), gui::AllFilesFilter()}, "txt"))
            setText(kOutput, chosen);
        break;
    case kTestProject:
        testProject();
        break;
    case kProcess:
        process();
        break;
    default:
        break;
    }
}

// The return value of 0 is not used by any caller shown.
int PictureDumpPage::error(const char* text, int focusId) {
    platform::MessageBox(this, text, gui::LangText2(ids::text::kErrorCaption),
                         platform::MbOk | platform::MbIconError);
    focus(focusId);
    return 0;
}

int PictureDumpPage::projectPages() const {
    const engine::InputFileList files(gui::AppSettings().dump.projectFolder + "/*.frf", 0, 0);
    return files.Ok() ? files.Count() : -1;
}

void PictureDumpPage::testProject() {
    readFields();
    const gui::DumpSettings& settings = gui::AppSettings().dump;
    if (settings.projectFolder.empty()) {
        error(gui::LangText(ids::text::kPathNotSelected).c_str(), kProject);
        return;
    }
    const int pages = projectPages();
    // A project that cannot be listed ends silently, and an empty one gets an error.
    if (pages < 0) return;
    if (pages == 0) {
        error(gui::LangText(ids::text::kNoWorkFiles).c_str(), kProject);
        return;
    }
    ConversionRequest test{gui::LangText(ids::text::kFineReaderProjectItem),
                           engine::ProjectJob(settings.projectFolder), true, true};
    test.job.firstPage = 1;
    test.job.firstPosition = 1;
    test.job.outputPath = settings.outputFile;
    if (!CheckJob(test.job)) return;
    const ConversionOutcome outcome = RunConversionDialog(this, test);
    if (!outcome.interrupted && outcome.result == 0) ShowProjectChecked(outcome.pages);
}

void PictureDumpPage::process() {
    readFields();
    const gui::DumpSettings& settings = gui::AppSettings().dump;
    if (PathExists(settings.outputFile) &&
        platform::MessageBox(this, gui::LangText(ids::text::kOverwriteQuestion), "Lintava",
                             platform::MbYesNo | platform::MbIconQuestion) != platform::IdYes)
        return;
    if (!gui::EnterFolder(settings.projectFolder)) {
        error(gui::LangText(ids::text::kProjectFolderMissing).c_str(), kProject);
        return;
    }
    // Unlike the test, zero work files are not refused here; lastPosition is then 0.
    const int pages = projectPages();
    if (pages < 0) return;
    // The picture information of every work file goes to the output file; no script is written.
    ConversionRequest request{"!", engine::ProjectJob(settings.projectFolder), false, false};
    engine::ConversionJob& job = request.job;
    job.firstPage = 1;
    job.firstPosition = 1;
    job.lastPosition = pages;
    job.pictureDump = engine::PictureDump::kFile;
    job.picturePath = settings.outputFile;
    if (!CheckJob(job)) return;
    const ConversionOutcome outcome = RunConversionDialog(this, request);
    if (exists()) {
        // One file is counted written when the result is 0, otherwise one failure. The run counts
        // as stopped only when it was interrupted without an error.
        RunSummary summary{-1, outcome.pages, outcome.result == 0 ? 1 : 0, outcome.result == 0 ? 0 : 1};
        summary.stopped = outcome.interrupted && outcome.result == 0;
        ShowRunSummary(summary);
    }
}

} // namespace modes
