#include "picture_dump_page.h"

#include "choosers.h"
#include "conversion_dialog.h"
#include "djvused_reason.h"
#include "enter_folder.h"
#include "file_filters.h"
#include "ids/controls.h"
#include "ids/strings.h"
#include "input_file_list.h"
#include "language_pack.h"
#include "message_format.h"
#include "path_names.h"
#include "prompter.h"
#include "run_summary.h"
#include "settings.h"
#include "work_files.h"

#include <cerrno>

#include <cstdio>
#include <cstdlib>

namespace modes {

// This page's messages are fixed English texts; only the caption is looked up.
PictureDumpPage::PictureDumpPage()
    : WizardPage(ids::picture_dump_page::kTemplate, "picturedumpSDLG", ids::text::kPictureDumpPageTitle) {}

void PictureDumpPage::onInit() {
    startPage(ids::text::kNextButton);
    gui::ReadDumpSettings();
    limitText(kProject, 254);
    limitText(kOutput, 254);
    const gui::DumpSettings& settings = gui::AppSettings().dump;
    setText(kProject, settings.szProjPath);
    setText(kOutput, settings.szOutputFile);
    updateButtons();
}

void PictureDumpPage::onDestroy() {
    readFields();
    gui::WriteDumpSettings();
}

void PictureDumpPage::readFields() {
    gui::DumpSettings& settings = gui::AppSettings().dump;
    settings.szProjPath = text(kProject);
    settings.szOutputFile = text(kOutput);
}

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

int PictureDumpPage::error(const char* text, int focusId) {
    platform::MessageBox(this, text, gui::LangText2(ids::text::kErrorCaption),
                         platform::MbOk | platform::MbIconError);
    focus(focusId);
    return 0;
}

int PictureDumpPage::projectPages() const {
    const engine::InputFileList files(gui::AppSettings().dump.szProjPath + "/*.frf", 0, 0);
    return files.Ok() ? files.Count() : -1;
}

void PictureDumpPage::testProject() {
    readFields();
    const gui::DumpSettings& settings = gui::AppSettings().dump;
    if (settings.szProjPath.empty()) {
        error(gui::LangText(ids::text::kPathNotSelected).c_str(), kProject);
        return;
    }
    const int pages = projectPages();
    if (pages < 0) return;
    if (pages == 0) {
        error(gui::LangText(ids::text::kNoWorkFiles).c_str(), kProject);
        return;
    }
    ConversionRequest test{gui::LangText(ids::text::kFineReaderProjectItem),
                           engine::ProjectJob(settings.szProjPath), true, true};
    test.job.firstPage = 1;
    test.job.firstPosition = 1;
    test.job.outputPath = settings.szOutputFile;
    if (!CheckJob(test.job)) return;
    const ConversionOutcome outcome = RunConversionDialog(this, test);
    if (!outcome.interrupted && outcome.result == 0) ShowProjectChecked(outcome.pages);
}

void PictureDumpPage::process() {
    readFields();
    const gui::DumpSettings& settings = gui::AppSettings().dump;
    if (PathExists(settings.szOutputFile) &&
        platform::MessageBox(this, gui::LangText(ids::text::kOverwriteQuestion), "Lintava",
                             platform::MbYesNo | platform::MbIconQuestion) != platform::IdYes)
        return;
    if (!gui::EnterFolder(settings.szProjPath)) {
        error(gui::LangText(ids::text::kProjectFolderMissing).c_str(), kProject);
        return;
    }
    const int pages = projectPages();
    if (pages < 0) return;
    // The picture information of every work file goes to the output file; no script is written.
    ConversionRequest request{"!", engine::ProjectJob(settings.szProjPath), false, false};
    engine::ConversionJob& job = request.job;
    job.firstPage = 1;
    job.firstPosition = 1;
    job.lastPosition = pages;
    job.pictureDump = engine::PictureDump::kFile;
    job.picturePath = settings.szOutputFile;
    if (!CheckJob(job)) return;
    const ConversionOutcome outcome = RunConversionDialog(this, request);
    if (exists()) {
        RunSummary summary{-1, outcome.pages, outcome.result == 0 ? 1 : 0, outcome.result == 0 ? 0 : 1};
        summary.stopped = outcome.interrupted && outcome.result == 0;
        ShowRunSummary(summary);
    }
}

} // namespace modes
