/*
 * Runs manual mode through two stores: the saved settings in gui::AppSettings().manual and the
 * program-lifetime ManualFields. fillControls copies both into the controls, and readControls
 * copies them back. process reads the controls and validates them. It then converts the chosen
 * page interval into an OwnScript beside the output file, burns that script into the DjVu book
 * when asked, and moves it to the output name. After a good run it moves the interval on to the
 * next page. testProject runs only a test conversion of the project.
 */
#include "modes/manual_mode_page.h"

#include "engine/conversion_job.h"
#include "engine/driver.h"
#include "gui/choosers.h"
#include "gui/enter_folder.h"
#include "gui/file_filters.h"
#include "gui/language_pack.h"
#include "gui/platform/prompter.h"
#include "gui/settings.h"
#include "gui/tools/burn.h"
#include "gui/tools/configure_zip.h"
#include "ids/controls.h"
#include "ids/strings.h"
#include "modes/conversion_dialog.h"
#include "modes/own_script.h"
#include "modes/path_names.h"
#include "modes/run_summary.h"
#include "tools/djvused_reason.h"
#include "tools/message_format.h"
#include "tools/work_files.h"

#include <cerrno>

namespace modes {
namespace {

// The page fields accept at most four characters (see onInit), so 9999 is the largest number they
// can hold; validate refuses anything outside 1..9999.
constexpr int kMaxPageNumber = 9999;

bool InPageRange(int value) {
    return value >= 1 && value <= kMaxPageNumber;
}

} // namespace

// A function-local static, made on first call, so the interval and DjVu path survive the page
// being closed and opened again within one program run.
ManualFields& ManualPageFields() {
    static ManualFields fields;
    return fields;
}

ManualModePage::ManualModePage()
    : WizardPage(ids::manual_mode_page::kTemplate, "manualmodeSDLG", ids::text::kManualPageTitle) {}

void ManualModePage::onInit() {
    startPage(ids::text::kFinishButton);
    ManualFields& fields = ManualPageFields();
    // Saved settings are read only on the first init of the run; later inits keep what the last
    // readControls stored instead of reloading it.
    if (!fields.settingsRead) {
        gui::ReadManualSettings();
        gui::ReadArchiverSettings();
        fields = ManualFields{};
        fields.settingsRead = true;
    }
    // Set again on every init because readControls stores 0 here when the page closes.
    gui::AppSettings().manual.directUtf8 = 1;
    for (int id : {kProject, kOutput, kDjvuFile}) limitText(id, 254);
    // Four characters match kMaxPageNumber, so a typed page number cannot exceed 9999.
    for (int id : {kFromPage, kToPage, kPageCount, kDjvuStartPage}) limitText(id, 4);
    fillControls();
    tools::ApplyCompressionRule(*this, kZipHtml);
    acceptDrops(true);
}

void ManualModePage::onDestroy() {
    readControls();
    gui::WriteManualSettings();
    acceptDrops(false);
}

void ManualModePage::acceptDrops(bool on) {
    dropsAccepted_ = on;
    acceptFrameDrops(on);
}

// Called from onInit and after a good run; the rule and button updates at the end make the enabled
// states match the boxes just checked.
void ManualModePage::fillControls() {
    const gui::ManualSettings& settings = gui::AppSettings().manual;
    const ManualFields& fields = ManualPageFields();
    setText(kProject, settings.workPath);
    setText(kOutput, settings.outputPath);
    setText(kDjvuFile, fields.djvuPath);
    check(kBurn, settings.burnBook != 0);
    check(kAllPages, fields.allPages != 0);
    // With intervalKind 0, neither radio is touched and both keep the template's state.
    if (fields.intervalKind == 1) checkRadio(kToRadio, kPagesRadio, kToRadio);
    if (fields.intervalKind == 2) checkRadio(kToRadio, kPagesRadio, kPagesRadio);
    setInt(kFromPage, fields.fromPage);
    setInt(kToPage, fields.toPage);
    setInt(kPageCount, fields.pageCount);
    setInt(kDjvuStartPage, fields.djvuStartPage);
    check(kHyphenation, settings.joinHyphens != 0);
    check(kIgnore, settings.ignoreUnrecognized != 0);
    check(kTestFirst, settings.testFirst != 0);
    check(kHtml, settings.writeHtml != 0);
    check(kZipHtml, settings.zipHtml != 0);
    applyIntervalRules();
    updateButtons();
}

void ManualModePage::readControls() {
    gui::ManualSettings& settings = gui::AppSettings().manual;
    ManualFields& fields = ManualPageFields();
    settings.workPath = text(kProject);
    settings.outputPath = text(kOutput);
    fields.djvuPath = text(kDjvuFile);
    settings.burnBook = isChecked(kBurn);
    fields.allPages = isChecked(kAllPages);
    // When neither radio is checked, intervalKind keeps its previous value.
    if (isChecked(kToRadio)) fields.intervalKind = 1;
    if (isChecked(kPagesRadio)) fields.intervalKind = 2;
    fields.fromPage = intValue(kFromPage);
    fields.toPage = intValue(kToPage);
    fields.pageCount = intValue(kPageCount);
    fields.djvuStartPage = intValue(kDjvuStartPage);
    settings.joinHyphens = isChecked(kHyphenation);
    settings.ignoreUnrecognized = isChecked(kIgnore);
    settings.testFirst = isChecked(kTestFirst);
    settings.writeHtml = isChecked(kHtml);
    settings.zipHtml = isChecked(kZipHtml);
    // The page has no box for it: what goes back is "off".
    settings.directUtf8 = 0;
}

// With "All pages" checked, every interval field is disabled. Otherwise the To field is enabled
// only with the To radio, and the count field otherwise. The DjVu start page stays enabled in both
// cases because projectJob always numbers pages from it.
void ManualModePage::applyIntervalRules() {
    const bool interval = !isChecked(kAllPages);
    const bool to = isChecked(kToRadio);
    enable(kFromPage, interval);
    enable(kToRadio, interval);
    enable(kPagesRadio, interval);
    enable(kToPage, interval && to);
    enable(kPageCount, interval && !to);
    enable(kDjvuStartPage, true);
}

// Process needs a project and an output file, and also a DjVu file when burning; Test needs only
// the project.
void ManualModePage::updateButtons() {
    const bool burn = isChecked(kBurn);
    enable(kDjvuFile, burn);
    enable(kDjvuBrowse, burn);
    enable(kProcess,
           !text(kProject).empty() && !text(kOutput).empty() && (!burn || !text(kDjvuFile).empty()));
    enable(kTestProject, !text(kProject).empty());
}

// Edit changes only refresh the buttons; any notification other than a click is otherwise ignored.
void ManualModePage::onCommand(int id, int code) {
    if (code == platform::EditChanged) {
        if (id == kProject || id == kOutput || id == kDjvuFile) updateButtons();
        return;
    }
    if (code != platform::Clicked) return;
    std::string chosen;
    switch (id) {
    case kAllPages:
        applyIntervalRules();
        break;
    case kToRadio:
    case kPagesRadio:
        checkRadio(kToRadio, kPagesRadio, id);
        applyIntervalRules();
        break;
    case kBurn:
        updateButtons();
        break;
    // Ignore and Test-first exclude each other: checking one unchecks the other.
    case kIgnore:
        if (isChecked(kIgnore)) check(kTestFirst, false);
        break;
    case kTestFirst:
        if (isChecked(kTestFirst)) check(kIgnore, false);
        break;
    case kProjectBrowse:
        if (gui::BrowseForFolder(this, text(kProject), chosen)) setText(kProject, chosen);
        break;
    case kOutputBrowse:
        // The save dialog opens in the folder of the current output path and proposes that path,
        // with "txt" as the default extension.
        chosen = text(kOutput);
        if (gui::ChooseSaveFile(this, ids::text::kChooseOcrTextFile, FolderWithSlash(chosen), chosen,
                                {gui::TextFilesFilter(), gui::AllFilesFilter()}, "txt"))
            setText(kOutput, chosen);
        break;
    case kDjvuBrowse:
        if (gui::ChooseOpenFile(this, ids::text::kChooseDjvuFile, FolderWithSlash(text(kDjvuFile)), chosen,
                                {gui::DjvuFilesFilter(), gui::AllFilesFilter()}))
            setText(kDjvuFile, chosen);
        break;
    case kTestProject:
        testProject();
        break;
    case kConfigureZip:
        tools::ConfigureZip(this);
        tools::ApplyCompressionRule(*this, kZipHtml);
        break;
    // processing_ stays true for the whole run, so mayClose keeps the page open until process
    // returns.
    case kProcess:
        processing_ = true;
        process();
        processing_ = false;
        break;
    default:
        break;
    }
}

// Only a single dropped item is used. A folder becomes the project, and a DjVu name becomes the
// book only while Burn is checked; anything else is ignored.
void ManualModePage::onDrop(const std::vector<std::string>& paths) {
    if (paths.size() != 1) return;
    const std::string& path = paths.front();
    if (IsFolder(path))
        setText(kProject, path);
    else if (IsDjvuName(path) && isChecked(kBurn))
        setText(kDjvuFile, path);
}

// An error caption gets the error icon and any other caption the warning icon. The offending
// control gets focus, and 0 is returned so validate can return fail(...) as false.
int ManualModePage::fail(int textId, int captionId, int focusId) {
    platform::MessageBox(this, gui::LangText(textId), gui::LangText2(captionId),
                         platform::MbOk | (captionId == ids::text::kErrorCaption ? platform::MbIconError
                                                                                 : platform::MbIconWarning));
    focus(focusId);
    return 0;
}

// Within each group, later checks overwrite the remembered control, so the last failing one gets
// focus. For example, fromPage 0 and djvuStartPage 0 focus the start page. intervalKind 0 is
// checked like 2, against pageCount.
bool ManualModePage::validate() {
    const gui::ManualSettings& settings = gui::AppSettings().manual;
    const ManualFields& fields = ManualPageFields();
    if (!fields.allPages) {
        int failing = 0;
        if (!InPageRange(fields.fromPage)) failing = kFromPage;
        if (fields.intervalKind == 1 ? !InPageRange(fields.toPage) : !InPageRange(fields.pageCount))
            failing = fields.intervalKind == 1 ? kToPage : kPageCount;
        if (!InPageRange(fields.djvuStartPage)) failing = kDjvuStartPage;
        if (failing != 0) return fail(ids::text::kInvalidPageNumber, ids::text::kErrorCaption, failing);
    }
    int empty = 0;
    if (settings.workPath.empty()) empty = kProject;
    if (settings.outputPath.empty()) empty = kOutput;
    // The DjVu path is required only when burning.
    if (settings.burnBook && fields.djvuPath.empty()) empty = kDjvuFile;
    if (empty != 0) return fail(ids::text::kFileNotSelected, ids::text::kErrorCaption, empty);
    if (!gui::EnterFolder(settings.workPath))
        return fail(ids::text::kNoWorkFiles, ids::text::kErrorCaption, kProject);
    if (settings.burnBook && !PathExists(fields.djvuPath))
        return fail(ids::text::kDjvuFileMissing, ids::text::kErrorCaption, kDjvuFile);
    // Reached only after the project folder was entered and, when burning, the book was found to
    // exist.
    return true;
}

void ManualModePage::process() {
    readControls();
    gui::ManualSettings& settings = gui::AppSettings().manual;
    // readControls has just stored 0 here; it is set back to 1 before projectJob reads it.
    settings.directUtf8 = 1;
    ManualFields& fields = ManualPageFields();
    if (!validate()) return;
    if (PathExists(settings.outputPath) &&
        platform::MessageBox(this, gui::LangText(ids::text::kOverwriteQuestion), "Lintava",
                             platform::MbYesNo | platform::MbIconQuestion) != platform::IdYes)
        return;

    // With all pages selected, first and last are both 0, so the check below cannot fire. For
    // example, from 10 with a count of 5 gives last 14, while from 10 "To" 8 gives 8 < 10, a
    // warning with focus on the To field.
    const int first = fields.allPages ? 0 : fields.fromPage;
    int last = 0;
    if (!fields.allPages)
        last = fields.intervalKind == 1 ? fields.toPage : fields.fromPage + fields.pageCount - 1;
    if (last < first) {
        fail(ids::text::kLastPageBeforeFirst, ids::text::kWarningCaption,
             fields.intervalKind == 1 ? kToPage : kPageCount);
        return;
    }

    // The run converts into a script of its own beside the output file and burns
    // that one, so that another run writing the same output file cannot give
    // this book its text; the script takes the output file's name at the end.
    const std::string output = settings.outputPath;
    // The script is created in the output file's folder; an empty path means it could not be made,
    // and errno from that attempt gives the reason.
    OwnScript script(tools::FolderOf(output));
    if (script.Path().empty()) {
        platform::MessageBox(this,
                             tools::FormatMessage(gui::LangText(ids::text::kCannotWriteFile),
                                                  {output, tools::SystemReason(errno)}),
                             gui::LangText2(ids::text::kErrorCaption),
                             platform::MbOk | platform::MbIconError);
        return;
    }
    acceptDrops(false);
    // The job numbers pages from the DjVu start page and writes to the own script path, not to the
    // chosen output file.
    ConversionRequest request{fields.djvuPath, projectJob(fields.djvuStartPage, script.Path()), true, false};
    request.job.directUtf8 = true; // the conversion translates UTF-8 directly whatever the page's field says
    request.job.firstPosition = first;
    request.job.lastPosition = last;
    request.job.html = settings.writeHtml != 0;
    ConversionOutcome outcome{0, true, 0}; // a job that cannot run shows its box and no more
    if (CheckJob(request.job)) outcome = RunConversionDialog(this, request);
    const int result = outcome.result;
    acceptDrops(true);
    // The book is burned only after a full conversion without errors or interruption, and it is
    // burned from the own script.
    const bool converted = result == 0 && !outcome.interrupted;
    acceptDrops(false);
    const bool done =
        converted && (!settings.burnBook || tools::BurnDjvuFile(this, fields.djvuPath, script.Path()));
    acceptDrops(true);
    std::string failed;
    // The move runs whatever the conversion's result, so whatever was written takes the output
    // name. A script still empty is left unmoved and counts as success.
    if (!script.MoveTo(output, failed)) {
        platform::MessageBox(this,
                             tools::FormatMessage(gui::LangText(ids::text::kCannotWriteFile),
                                                  {failed, tools::SystemReason(errno)}),
                             gui::LangText2(ids::text::kErrorCaption),
                             platform::MbOk | platform::MbIconError);
        return;
    }
    // After conversion errors, the run shows a warning and no summary, and the interval stays
    // where it was.
    if (result != 0) {
        platform::MessageBox(this, gui::LangText(ids::text::kErrorsFound),
                             gui::LangText2(ids::text::kWarningCaption),
                             platform::MbOk | platform::MbIconWarning);
        return;
    }
    // The HTML is compressed at its final name beside the output file, and only after a full
    // conversion with an archiver configured.
    if (converted && settings.writeHtml && settings.zipHtml && tools::ArchiverConfigured())
        tools::CompressHtml(this, engine::HtmlPathFor(output));
    if (outcome.interrupted || !exists()) return;
    // The third value counts files: the script, plus the HTML when written, plus the book when
    // burned. The last value is 1 when the run did not finish.
    ShowRunSummary(
        {1, outcome.pages, (settings.writeHtml ? 2 : 1) + (settings.burnBook && done ? 1 : 0), done ? 0 : 1});
    // The interval moves on past the last page: last 14 sets From and To to 15, and the unchanged
    // count then covers 15..19.
    if (done) {
        fields.fromPage = last + 1;
        fields.toPage = last + 1;
        fillControls();
    }
}

// The test writes to the chosen output path directly, without an own script, and needs only the
// project folder.
void ManualModePage::testProject() {
    readControls();
    const gui::ManualSettings& settings = gui::AppSettings().manual;
    if (settings.workPath.empty()) {
        fail(ids::text::kPathNotSelected, ids::text::kErrorCaption, kProject);
        return;
    }
    ConversionRequest test{gui::LangText(ids::text::kFineReaderProjectItem),
                           projectJob(ManualPageFields().djvuStartPage, settings.outputPath), true, true};
    if (!CheckJob(test.job)) return;
    const ConversionOutcome outcome = RunConversionDialog(this, test);
    // The project-checked message appears only for a clean, uninterrupted test.
    if (!outcome.interrupted && outcome.result == 0) ShowProjectChecked(outcome.pages);
}

engine::ConversionJob ManualModePage::projectJob(int firstPage, const std::string& outputPath) const {
    const gui::ManualSettings& settings = gui::AppSettings().manual;
    engine::ConversionJob job = engine::ProjectJob(settings.workPath);
    job.firstPage = firstPage;
    job.ignoreUnrecognized = settings.ignoreUnrecognized != 0;
    job.joinHyphens = settings.joinHyphens == 0;
    job.directUtf8 = settings.directUtf8 != 0;
    job.outputPath = outputPath;
    return job;
}

} // namespace modes
