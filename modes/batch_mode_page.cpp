/*
 * Runs batch mode: a list of DjVu and PDF books, each item carrying the address of a heap
 * BookRecord, converted in turn against one recognition project folder. current_ is the single
 * selected book whose missing pages, last page and scale fields are shown, so storeFields must run
 * before the selection changes or items move. Settings are read into the controls on opening and
 * written back on destruction. process checks the start page and page totals against the project,
 * can run a test conversion, then hands copies of the entries to BatchRun with a PageSink that
 * shows conversions, burns and errors on this page.
 */
#include "modes/batch_mode_page.h"

#include "decoder/project_file.h"
#include "engine/conversion_job.h"
#include "engine/driver.h"
#include "engine/input_file_list.h"
#include "engine/project_pattern.h"
#include "gui/choosers.h"
#include "gui/enter_folder.h"
#include "gui/file_filters.h"
#include "gui/language_pack.h"
#include "gui/parallel_jobs_field.h"
#include "gui/platform/prompter.h"
#include "gui/settings.h"
#include "gui/sort_list_box.h"
#include "gui/tools/burn.h"
#include "gui/tools/configure_zip.h"
#include "gui/wait_window.h"
#include "gui/wizard_frame.h"
#include "ids/strings.h"
#include "modes/batch_run.h"
#include "modes/conversion_dialog.h"
#include "modes/own_script.h"
#include "modes/path_names.h"
#include "modes/run_summary.h"
#include "tools/message_format.h"
#include "tools/page_counters.h"
#include "tools/work_files.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

namespace modes {
namespace {

// The buffer the system's file chooser fills with several names.
constexpr std::size_t kChosenFilesSize = 26000;
// Longest dropped path taken.
constexpr std::size_t kMaxDroppedPath = 519;
// Items deleted by one Delete.
constexpr std::size_t kMaxDeletedAtOnce = 100;
// Highest start page process accepts; the start page field is also limited to four characters.
constexpr int kMaxPageNumber = 9999;

// Compares the last ending.size() characters after tolower on each byte; an empty ending always
// matches.
bool EndsWithIgnoringCase(const std::string& text, std::string_view ending) {
    if (text.size() < ending.size()) return false;
    return std::equal(ending.begin(), ending.end(), text.end() - ending.size(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

bool IsPdfName(const std::string& name) {
    return EndsWithIgnoringCase(name, ".pdf");
}

// Only '/' counts as a separator: a path without one is returned whole, and one ending in '/'
// gives an empty name.
std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An empty folder stays empty rather than becoming a root slash.
std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// Any filesystem error makes is_regular_file false, so a path that cannot be examined counts as
// not usable.
bool ReadableAndWritable(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), R_OK | W_OK) == 0;
}

// A decimal number in a field: its leading digits, 0 when there are none.
int LeadingNumber(const std::string& text) {
    // Leading blanks and tabs are skipped, and an all-blank field gives npos and so 0. The value
    // is capped at 1,000,000,000 at each step, so the long cannot overflow and the result fits an
    // int. For example " 12ab" gives 12 and "-5" gives 0.
    std::size_t i = text.find_first_not_of(" \t");
    long value = 0;
    for (; i != std::string::npos && i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
         ++i)
        value = std::min(value * 10 + (text[i] - '0'), 1'000'000'000L);
    return static_cast<int>(value);
}

// Zero shows as an empty field, so a 0 and a blank field read back alike through LeadingNumber.
std::string NumberOrEmpty(int value) {
    return value == 0 ? std::string() : std::to_string(value);
}

// A batch run shown on the page: each conversion in the conversion window, each
// burn in a progress window of its own, questions and errors in message boxes.
class PageSink final : public BatchSink {
  public:
    // page must outlive the sink; zipHtml is the setting as it stood when the run began.
    PageSink(BatchModePage& page, bool zipHtml) : page_(page), zipHtml_(zipHtml) {}

    // Exit was pressed while a run kept the window alive: no further book.
    bool GoOn() override { return !page_.frame().exitRequested(); }

    // The conversion window's outcome maps onto the engine's three codes: an interruption stops
    // the batch, while a nonzero result fails only this file.
    int Convert(const std::string& fileLine, const ConversionPass& pass) override {
        ConversionRequest request;
        request.fileLine = fileLine;
        request.pass = pass;
        const ConversionOutcome outcome = RunConversionDialog(&page_, request);
        if (outcome.interrupted) return engine::kConversionStopped;
        return outcome.result == 0 ? engine::kConversionOk : engine::kConversionFileFailed;
    }

    bool AgreeToSplitLinks(const std::string& book, unsigned otherNames) override {
        return tools::AgreedToSplitLinks(&page_, otherNames, book);
    }

    // The view is keyed by the burn's address, so BurnEnded can find it again.
    void BurnStarted(tools::BookBurn& burn) override {
        views_.emplace(&burn, std::make_unique<tools::BurnView>(&page_, burn));
    }

    void Wait(tools::ParallelRuns& runs) override { tools::BurnView::Wait(runs); }

    // A burn with no view reports its outcome in a message box instead; otherwise its view shows
    // the outcome and is destroyed with its entry.
    void BurnEnded(tools::BookBurn& burn, const tools::BurnOutcome& outcome) override {
        auto view = views_.find(&burn);
        if (view == views_.end()) {
            tools::ShowBurnFailure(&page_, burn, outcome);
            return;
        }
        view->second->End(outcome);
        views_.erase(view);
    }

    void CannotWrite(const std::string& path, const std::string& reason) override {
        platform::MessageBox(
            &page_, tools::FormatMessage(gui::LangText(ids::text::kCannotWriteFile), {path, reason}),
            gui::LangText2(ids::text::kErrorCaption), platform::MbOk | platform::MbIconError);
    }

    // The HTML is compressed only when the page asked for it and an archiver is configured;
    // otherwise it is left as written.
    void HtmlKept(const std::string& path) override {
        if (zipHtml_ && tools::ArchiverConfigured()) tools::CompressHtml(&page_, path);
    }

  private:
    BatchModePage& page_;
    bool zipHtml_;
    // One progress window for each burn in flight; entries are removed as their burns end.
    std::map<const tools::BookBurn*, std::unique_ptr<tools::BurnView>> views_;
};

} // namespace

// "batchmodeSDLG" is the pack section the frame applies to this page.
BatchModePage::BatchModePage()
    : WizardPage(ids::batch_mode_page::kTemplate, "batchmodeSDLG", ids::text::kBatchPageTitle) {}

// Returns null for any index outside the list; the item data is the BookRecord address stored by
// appendBook.
decoder::BookRecord* BatchModePage::book(int index) const {
    if (index < 0 || index >= bookCount()) return nullptr;
    return reinterpret_cast<decoder::BookRecord*>(listData(kBooks, index));
}

// onDestroy calls this only for what KeepParallelJobs does with the field, and discards the count.
int BatchModePage::parallelJobs() {
    return gui::KeepParallelJobs(*this, kParallelJobs);
}

// Settings are read before fillControls so the controls can show them. startPage_ is reset to 1 on
// every opening and is not taken from the settings.
void BatchModePage::onInit() {
    startPage(ids::text::kNextButton);
    startPage_ = 1;
    current_ = -1;
    gui::ReadBatchSettings();
    gui::ReadArchiverSettings();
    // Lengths: the two paths 254 characters, the missing pages list 1000, page numbers 4, scale
    // parts 5.
    for (int id : {kProject, kOutput}) limitText(id, 254);
    limitText(kMissingPages, 1000);
    for (int id : {kLastPage, kStartPage}) limitText(id, 4);
    for (int id : {kScaleNumerator, kScaleDenominator}) limitText(id, 5);
    fillControls();
    tools::ApplyCompressionRule(*this, kZipHtml);
    gui::ShowParallelJobs(*this, kParallelJobs);
    // Burning is offered afresh on every opening.
    check(kBurn, true);
    acceptDrops(true);
    updateButtons();
}

// The controls are read back before the settings are written. The books' records are freed last,
// and clearBooks skips that once the window no longer exists.
void BatchModePage::onDestroy() {
    readControls();
    gui::WriteBatchSettings();
    parallelJobs();
    acceptDrops(false);
    clearBooks();
}

void BatchModePage::acceptDrops(bool on) {
    acceptFrameDrops(on);
}

void BatchModePage::fillControls() {
    const gui::BatchSettings& s = gui::AppSettings().batch;
    setText(kProject, s.projectFolder);
    setText(kOutput, s.outputPath);
    setInt(kStartPage, startPage_);
    check(kBurn, s.burnBook != 0);
    check(kHyphenation, s.joinHyphens != 0);
    check(kIgnore, s.ignoreUnrecognized != 0);
    check(kTestFirst, s.testFirst != 0);
    check(kDirectUtf8, s.directUtf8 != 0);
    check(kHtml, s.writeHtml != 0);
    check(kZipHtml, s.zipHtml != 0);
    check(kSaveOcr, s.saveOcrLayer != 0);
    // A stored level outside 1 to 3 is clamped into range. Level 1 checks kLineLevel and each
    // higher level the next radio id, up to kCharLevel.
    const int level = std::clamp(s.textLevel, 1, 3);
    checkRadio(kLineLevel, kCharLevel, kLineLevel + level - 1);
}

void BatchModePage::readControls() {
    gui::BatchSettings& s = gui::AppSettings().batch;
    s.projectFolder = text(kProject);
    s.outputPath = text(kOutput);
    startPage_ = intValue(kStartPage);
    s.burnBook = isChecked(kBurn);
    s.joinHyphens = isChecked(kHyphenation);
    s.ignoreUnrecognized = isChecked(kIgnore);
    s.testFirst = isChecked(kTestFirst);
    s.directUtf8 = isChecked(kDirectUtf8);
    s.writeHtml = isChecked(kHtml);
    s.zipHtml = isChecked(kZipHtml);
    s.saveOcrLayer = isChecked(kSaveOcr);
    s.textLevel = ocrLevel();
}

// The reverse of that mapping: line gives 1, char gives 3, and anything else, including the word
// radio, gives 2.
int BatchModePage::ocrLevel() const {
    if (isChecked(kLineLevel)) return 1;
    if (isChecked(kCharLevel)) return 3;
    return 2;
}

// Process needs a project folder, at least one book and, when the OCR layer is saved, an output
// path. All list editing is frozen while processing_ is set.
void BatchModePage::updateButtons() {
    const bool save = isChecked(kSaveOcr);
    const bool books = bookCount() > 0;
    const bool project = !text(kProject).empty();
    enable(kProcess, !processing_ && project && books && (!save || !text(kOutput).empty()));
    enable(kOutput, save);
    enable(kOutputBrowse, save);
    enable(kHtml, save);
    enable(kTestProject, !processing_ && project);
    for (int id : {kDelete, kUp, kDown, kClearAll, kSort}) enable(id, books && !processing_);
    for (int id : {kAdd, kLoadProject}) enable(id, !processing_);
}

// Writes the four shown fields into the book at current_, and stores nothing when no single book
// is current. It must run before current_ changes or items move, or the edits are lost or land on
// another book.
void BatchModePage::storeFields() {
    decoder::BookRecord* entry = book(current_);
    if (entry == nullptr) return;
    entry->missingPages = decoder::ParsePageList(text(kMissingPages));
    entry->lastPage = LeadingNumber(text(kLastPage));
    entry->scaleNumerator = LeadingNumber(text(kScaleNumerator));
    entry->scaleDenominator = LeadingNumber(text(kScaleDenominator));
}

// The fields are blanked when no single book is current. A zero numerator hides both scale fields,
// so a denominator stored without a numerator is not shown.
void BatchModePage::showFields() {
    const decoder::BookRecord* entry = book(current_);
    if (entry == nullptr) {
        for (int id : {kMissingPages, kLastPage, kScaleNumerator, kScaleDenominator}) setText(id, "");
        return;
    }
    setText(kMissingPages, decoder::FormatPageList(entry->missingPages));
    setInt(kLastPage, entry->lastPage);
    const bool scaled = entry->scaleNumerator != 0;
    setText(kScaleNumerator, scaled ? std::to_string(entry->scaleNumerator) : "");
    setText(kScaleDenominator, scaled ? NumberOrEmpty(entry->scaleDenominator) : "");
}

// A book is current only when exactly one item is selected; several selected items or none leave
// the fields empty.
void BatchModePage::takeCurrentFromSelection() {
    const std::vector<int> selected = listSelected(kBooks);
    current_ = selected.size() == 1 ? selected.front() : -1;
    showFields();
}

// The heap copy made here lives until deleteSelected, clearBooks or sortBooks deletes it.
void BatchModePage::appendBook(const decoder::BookRecord& entry) {
    listAdd(kBooks, FileNameOf(entry.path), reinterpret_cast<std::intptr_t>(new decoder::BookRecord(entry)));
}

// counting is shared by one batch of files: once a page counter returns -1, no later file of that
// batch is counted. A result of 1 sets lastPage; 0 and -2 show an error but still add the book. A
// file that is neither DjVu nor PDF is added without a count.
void BatchModePage::addFile(const std::string& path, bool& counting) {
    decoder::BookRecord entry;
    entry.path = path;
    const std::string name = FileNameOf(path);
    const bool djvu = IsDjvuName(name), pdf = IsPdfName(name);
    if (counting && (djvu || pdf)) {
        int pages = 0;
        std::optional<std::string> output;
        const int result =
            djvu ? tools::GetDjvupages(path, pages, output) : tools::GetPdfpages(path, pages, output);
        if (result == 1) {
            entry.lastPage = pages;
        } else if (result == -1) {
            counting = false;
        } else if (result == 0 || result == -2) {
            platform::MessageBox(
                this, tools::FormatMessage(gui::LangText(ids::text::kPageCountFailed), {name}),
                gui::LangText2(ids::text::kDjvusedErrors), platform::MbOk | platform::MbIconError);
        }
    }
    appendBook(entry);
}

// The shown fields are stored first, because the selection changes at the end. The last added book
// is then selected, and it becomes current only if no other item stays selected.
void BatchModePage::addChosenFiles() {
    storeFields();
    gui::BatchSettings& s = gui::AppSettings().batch;
    std::string chosen;
    if (!gui::ChooseOpenFiles(this, ids::text::kChooseDjvuFile, WithSlash(s.djvuPath), chosen,
                              {gui::DjvuFilesFilter(), gui::PdfFilesFilter(), gui::AllFilesFilter()},
                              kChosenFilesSize))
        return;
    const std::vector<std::string> paths = gui::SplitMultipleSelection(chosen);
    if (paths.empty()) return;
    gui::ShowWaitWindow(this);
    // The trailing slash is kept. When there is no slash, rfind gives npos, npos + 1 wraps to 0,
    // and the folder becomes empty.
    s.djvuPath = paths.front().substr(0, paths.front().rfind('/') + 1);
    bool counting = true;
    for (const std::string& path : paths) addFile(path, counting);
    gui::CloseWaitWindow();
    listSetSelected(kBooks, bookCount() - 1, true);
    takeCurrentFromSelection();
}

// A single dropped folder becomes the project folder, and a single .dprj file loads as a decoder
// project. Any other drop adds DjVu and PDF files not yet listed and skips paths longer than
// kMaxDroppedPath. Drops are ignored during a run.
void BatchModePage::onDrop(const std::vector<std::string>& paths) {
    if (processing_) return;
    if (paths.size() == 1 && IsFolder(paths.front())) {
        setText(kProject, paths.front());
        updateButtons();
        return;
    }
    if (paths.size() == 1 && EndsWithIgnoringCase(paths.front(), ".dprj")) {
        loadDecoderProject(&paths.front());
        return;
    }
    storeFields();
    bool counting = true, waiting = false;
    for (const std::string& path : paths) {
        if (path.size() > kMaxDroppedPath) continue;
        const std::string name = FileNameOf(path);
        if (!IsDjvuName(name) && !IsPdfName(name)) continue;
        bool listed = false;
        // Duplicates are judged by file name alone, so the same name from another folder is
        // skipped as well.
        for (int i = 0; i < bookCount() && !listed; ++i) listed = listText(kBooks, i) == name;
        if (listed) continue;
        // The wait window opens only when a file is actually added, and it is closed only if it
        // opened.
        if (!waiting) waiting = gui::ShowWaitWindow(this) != 0;
        addFile(path, counting);
    }
    if (waiting) gui::CloseWaitWindow();
    takeCurrentFromSelection();
    updateButtons();
}

// At most kMaxDeletedAtOnce items go in one Delete, namely the first ones listSelected returns.
// Walking from the end removes higher indexes first when the indexes ascend, so each remaining
// index still names its item. Each record is freed before its item goes.
void BatchModePage::deleteSelected() {
    std::vector<int> selected = listSelected(kBooks);
    if (selected.size() > kMaxDeletedAtOnce) selected.resize(kMaxDeletedAtOnce);
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        delete book(*it);
        listDelete(kBooks, *it);
    }
    current_ = -1;
    takeCurrentFromSelection();
}

// Called by Clear All and from onDestroy; current_ is reset because no book is left.
void BatchModePage::clearBooks() {
    if (!exists()) return;
    for (int i = 0; i < bookCount(); ++i) delete book(i);
    listClear(kBooks);
    current_ = -1;
}

// The current book moves one place by deleting its item and reinserting it with the same data, so
// its record is neither copied nor freed. A move out of range does nothing: Up on item 0 gives to
// = -1. All selections are cleared before the moved item is made current.
void BatchModePage::moveCurrent(int step) {
    storeFields();
    const int from = current_, to = current_ + step;
    if (from < 0 || to < 0 || to >= bookCount()) return;
    const std::string name = listText(kBooks, from);
    const std::intptr_t data = listData(kBooks, from);
    listDelete(kBooks, from);
    listInsert(kBooks, to, name, data);
    for (int selected : listSelected(kBooks)) listSetSelected(kBooks, selected, false);
    listSetCurrent(kBooks, to);
    takeCurrentFromSelection();
}

void BatchModePage::sortBooks() {
    // The shown fields go to their book first, as the items move under them;
    // entries of repeated items that the sort drops are freed.
    storeFields();
    // Record addresses are collected before the sort. Any address missing afterwards belongs to an
    // item the sort removed, and the set holds each address once, so each such record is deleted
    // only once.
    std::set<std::intptr_t> before;
    for (int i = 0; i < bookCount(); ++i) before.insert(listData(kBooks, i));
    gui::SortListBox(*this, kBooks);
    for (int i = 0; i < bookCount(); ++i) before.erase(listData(kBooks, i));
    for (std::intptr_t dropped : before) delete reinterpret_cast<decoder::BookRecord*>(dropped);
    takeCurrentFromSelection();
}

// dropped is a path from onDrop, or null to ask for one with a chooser. Replacing a non-empty list
// needs a Yes, and the list is cleared only after the project has opened.
void BatchModePage::loadDecoderProject(const std::string* dropped) {
    storeFields();
    if (bookCount() > 0 &&
        platform::MessageBox(this, gui::LangText(ids::text::kReplacesBookSelection),
                             gui::LangText2(ids::text::kNoteCaption),
                             platform::MbYesNo | platform::MbIconQuestion) != platform::IdYes)
        return;
    gui::BatchSettings& s = gui::AppSettings().batch;
    std::string path;
    if (dropped != nullptr) {
        path = *dropped;
    } else if (!gui::ChooseOpenFile(this, ids::text::kChooseDecoderProject, s.decoderProject, path,
                                    {gui::DecoderProjectsFilter(), gui::AllFilesFilter()})) {
        return;
    }
    s.decoderProject = path;
    decoder::DecoderProjectFile project;
    if (!project.Open(path)) {
        message(ids::text::kInvalidDecoderProject, ids::text::kErrorCaption, platform::MbIconError);
        return;
    }
    clearBooks();
    std::string replacement;
    decoder::BookRecord entry;
    int processed = 0;
    bool cancelled = false;
    // Each record is added if its file is readable and writable. An existing but unwritable file
    // is reported and skipped. A missing file is tried once in the replacement folder; otherwise
    // the user picks a folder (Yes), skips the book (No) or stops the load (Cancel). The
    // replacement folder carries over to later records.
    while (!cancelled && project.ReadRecord(entry, processed)) {
        const std::string name = FileNameOf(entry.path);
        bool replacementTried = false;
        for (;;) {
            if (ReadableAndWritable(entry.path)) {
                appendBook(entry);
                break;
            }
            if (PathExists(entry.path)) {
                platform::MessageBox(
                    this, tools::FormatMessage(gui::LangText(ids::text::kBookNotWritable), {entry.path}),
                    gui::LangText2(ids::text::kWarningCaption), platform::MbOk | platform::MbIconWarning);
                break;
            }
            // With replacement "/books/" and name "a.djvu", the next try is "/books/a.djvu". If
            // that fails as well, the user is asked again.
            if (!replacement.empty() && !replacementTried) {
                entry.path = replacement + name;
                replacementTried = true;
                continue;
            }
            const int answer = platform::MessageBox(
                this,
                tools::FormatMessage(gui::LangText(ids::text::kFileNotFoundSpecifyFolder), {entry.path}),
                gui::LangText2(ids::text::kWarningCaption),
                platform::MbYesNoCancel | platform::MbIconWarning);
            if (answer == platform::IdCancel) cancelled = true;
            if (answer != platform::IdYes) break;
            std::string folder;
            // The browser starts in the project file's folder the first time, then in the last
            // replacement folder.
            if (!gui::BrowseForFolder(this, replacement.empty() ? FolderWithSlash(path) : replacement,
                                      folder))
                break;
            replacement = WithSlash(folder);
            // A newly chosen folder earns this record one more try.
            replacementTried = false;
        }
    }
    project.Close();
    takeCurrentFromSelection();
    updateButtons();
}

// When focusId is nonzero, focus moves to the field the message concerns once the box is closed.
void BatchModePage::message(int textId, int captionId, unsigned icon, int focusId) {
    platform::MessageBox(this, gui::LangText(textId), gui::LangText2(captionId), platform::MbOk | icon);
    if (focusId != 0) focus(focusId);
}

// Built from the stored settings rather than the controls, so callers run readControls first; only
// the start page comes from the page itself.
BatchOptions BatchModePage::batchOptions() const {
    const gui::BatchSettings& s = gui::AppSettings().batch;
    BatchOptions options;
    options.projectFolder = s.projectFolder;
    options.keepScripts = s.saveOcrLayer != 0;
    options.html = s.writeHtml != 0;
    options.burn = s.burnBook != 0;
    options.textLevel = s.textLevel;
    options.ignoreUnrecognized = s.ignoreUnrecognized != 0;
    options.plainHyphenation = s.joinHyphens != 0;
    options.directUtf8 = s.directUtf8 != 0;
    options.startPage = startPage_;
    return options;
}

// -1 when the page file list cannot be built. Callers then return without a message of their own.
int BatchModePage::projectPages(const std::string& folder) const {
    const engine::InputFileList files(folder + "/" + engine::ProjectPagePattern(folder), 0, 0);
    return files.Ok() ? files.Count() : -1;
}

// Counts the project's pages, then runs the project job alone in the conversion window as a test.
// Only a run that ends with result 0 and no interruption reports the checked page count.
void BatchModePage::testProject() {
    readControls();
    const gui::BatchSettings& s = gui::AppSettings().batch;
    if (s.projectFolder.empty()) {
        message(ids::text::kPathNotSelected, ids::text::kErrorCaption, platform::MbIconError, kProject);
        return;
    }
    const int pages = projectPages(s.projectFolder);
    if (pages < 0) return;
    if (pages == 0) {
        message(ids::text::kNoWorkFiles, ids::text::kErrorCaption, platform::MbIconError, kProject);
        return;
    }
    ConversionRequest test{gui::LangText(ids::text::kFineReaderProjectItem),
                           BatchProjectJob(batchOptions(), s.outputPath), true, true};
    test.job.firstPosition = startPage_;
    if (!CheckJob(test.job)) return;
    const ConversionOutcome outcome = RunConversionDialog(this, test);
    if (!outcome.interrupted && outcome.result == 0) ShowProjectChecked(outcome.pages);
}

void BatchModePage::process() {
    readControls();
    storeFields();
    const gui::BatchSettings& s = gui::AppSettings().batch;
    const bool save = s.saveOcrLayer != 0;
    if (save && !gui::EnterFolder(s.outputPath)) {
        message(ids::text::kOcrFolderMissing, ids::text::kErrorCaption, platform::MbIconError, kOutput);
        return;
    }
    // A start page outside the project's numbering would give the first book
    // the whole project (position 0 means "no limit").
    if (startPage_ < 1 || startPage_ > kMaxPageNumber) {
        message(ids::text::kInvalidPageNumber, ids::text::kErrorCaption, platform::MbIconError, kStartPage);
        return;
    }
    // Project positions are ints: a list whose pages would run past the largest
    // one (page counts from a project file can be that large) is refused at the
    // book that crosses it.
    int listTotal = 0;
    for (int i = 0; i < bookCount(); ++i) {
        const decoder::BookRecord& entry = *book(i);
        // The sum uses 64 bits, so the check itself cannot overflow. A book whose lastPage is
        // below 1 is refused as well. For example, start page 1 and books of 300 and 200 OCR pages
        // give listTotal 500.
        if (entry.lastPage < 1 ||
            std::int64_t{startPage_} + listTotal + decoder::OcrPageCount(entry) - 1 > INT_MAX) {
            platform::MessageBox(
                this, tools::FormatMessage(gui::LangText(ids::text::kInvalidPageCount), {entry.path}),
                gui::LangText2(ids::text::kErrorCaption), platform::MbOk | platform::MbIconError);
            return;
        }
        listTotal += decoder::OcrPageCount(entry);
    }
    const int projectTotal = projectPages(s.projectFolder);
    if (projectTotal < 0) return;
    // The last project page the list uses: a start page of 1 and a listTotal of 500 give 500. Any
    // mismatch with the project's count asks whether to go on, and the question depends on which
    // side has pages left over.
    const int lastUsed = startPage_ + listTotal - 1;
    if (lastUsed != projectTotal) {
        const int question =
            lastUsed < projectTotal ? ids::text::kProjectPagesUnused : ids::text::kBookPagesWithoutText;
        const std::string text = tools::FormatMessage(
            gui::LangText(question), {std::to_string(projectTotal), std::to_string(listTotal)});
        if (platform::MessageBox(this, text, gui::LangText2(ids::text::kBatchModeCaption),
                                 platform::MbYesNo | platform::MbIconQuestion) != platform::IdYes)
            return;
    }
    BatchOptions options = batchOptions();
    options.jobs = parallelJobs();
    // When no OCR layer is kept, the work goes to a temporary folder.
    options.workingFolder = save ? s.outputPath : tools::TemporaryFolder();

    // The test uses the same options and working folder as the real run; a failure or an
    // interruption cancels the whole batch.
    if (s.testFirst) {
        ConversionRequest test{gui::LangText(ids::text::kFineReaderProjectItem),
                               BatchProjectJob(options, options.workingFolder), true, true};
        test.job.firstPosition = startPage_;
        if (!CheckJob(test.job)) return;
        const ConversionOutcome outcome = RunConversionDialog(this, test);
        if (outcome.interrupted || outcome.result != 0) return;
    }

    // The entries are copied: a run keeps the window alive, and the list may not
    // change under it, but copies make that certain.
    std::vector<BatchEntry> books;
    for (int i = 0; i < bookCount(); ++i) books.push_back(BatchEntry{listText(kBooks, i), *book(i)});

    // Drops and buttons stay closed for the whole run, and processing_ also makes onDrop and
    // onCommand ignore input until it ends.
    acceptDrops(false);
    processing_ = true;
    updateButtons();
    PageSink sink(*this, s.zipHtml != 0);
    RunSummary summary = BatchRun(std::move(books), options, sink).Run();
    processing_ = false;
    // The window may be gone once the run returns, so the page is touched again only if it still
    // exists.
    if (exists()) {
        updateButtons();
        acceptDrops(true);
        ShowRunSummary(summary);
    }
}

// Edits of the two path fields only change button states. A selection change in the list first
// stores the fields of the book that was current. Clicks are ignored while processing_ is set, and
// every handled click ends with updateButtons.
void BatchModePage::onCommand(int id, int code) {
    if (code == platform::EditChanged) {
        if (id == kProject || id == kOutput) updateButtons();
        return;
    }
    if (id == kBooks) {
        if (code == platform::SelChange) {
            storeFields();
            takeCurrentFromSelection();
        }
        return;
    }
    if (code != platform::Clicked || processing_) return;
    std::string chosen;
    switch (id) {
    case kAdd:
        addChosenFiles();
        break;
    case kDelete:
        deleteSelected();
        break;
    // The fields are blanked, since no book is current after clearing.
    case kClearAll:
        clearBooks();
        showFields();
        break;
    case kUp:
        moveCurrent(-1);
        break;
    case kDown:
        moveCurrent(1);
        break;
    case kSort:
        sortBooks();
        break;
    case kLoadProject:
        loadDecoderProject(nullptr);
        break;
    // Ignoring unrecognized text and testing first exclude each other: checking one unchecks the
    // other.
    case kIgnore:
        if (isChecked(kIgnore)) check(kTestFirst, false);
        break;
    case kTestFirst:
        if (isChecked(kTestFirst)) check(kIgnore, false);
        break;
    case kLineLevel:
    case kWordLevel:
    case kCharLevel:
        // Keeps exactly one of the three level radios checked.
        checkRadio(kLineLevel, kCharLevel, id);
        break;
    case kProjectBrowse:
        if (gui::BrowseForFolder(this, text(kProject), chosen)) setText(kProject, chosen);
        break;
    case kOutputBrowse:
        if (gui::BrowseForFolder(this, text(kOutput), chosen)) setText(kOutput, chosen);
        break;
    // The compression rule is applied again to the Zip HTML box after the archiver has been
    // configured.
    case kConfigureZip:
        tools::ConfigureZip(this);
        tools::ApplyCompressionRule(*this, kZipHtml);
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
    updateButtons();
}

} // namespace modes
