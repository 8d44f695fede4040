/*
 * Keeps the list of DjVu books to decode, where each list item's data holds a heap BookRecord that
 * the page owns, and frees records on delete, sort, clear and destroy. The option controls show
 * the record at `shown_` or `defaults_`. SaveShownRecord copies the controls back into that record
 * before any selection or list change, so edits stay with their book. Process hands every record
 * to decoder::DecodeRun, with a DecodingWindow as its progress. It then shows the problem report
 * and the run summary, and offers to save a project file. Defaults are read from the settings on
 * init and written back on destroy or Save as default.
 */
#include "modes/decoder_page.h"
#include "modes/decoding_window.h"

#include "modes/path_names.h"
#include "modes/run_summary.h"

#include "decoder/batch_folder.h"
#include "decoder/decoder_arguments.h"
#include "decoder/disk_space.h"
#include "decoder/project_file.h"
#include "gui/choosers.h"
#include "gui/directory_walker.h"
#include "gui/enter_folder.h"
#include "gui/file_filters.h"
#include "gui/language_pack.h"
#include "gui/parallel_jobs_field.h"
#include "gui/platform/prompter.h"
#include "gui/program_paths.h"
#include "gui/settings.h"
#include "gui/sort_list_box.h"
#include "gui/tools/pump_wait.h"
#include "ids/strings.h"
#include "tools/message_format.h"
#include "tools/work_files.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <strings.h>

namespace modes {
namespace {

using namespace ids::decoder_page;

// The option group: every control from the format label to the resize height.
constexpr int kOptionFirst = kFormatLabel;
// enableOptionGroup walks every id from first to last, so this works only while the group's
// control ids are numbered in a row.
constexpr int kOptionLast = kResizeHeight;

// Room for the names the Add chooser returns.
constexpr std::size_t kChosenNamesSize = 26000;

// The decimal value at the start of a field's first `limit` characters, or
// nothing when the field is empty.
std::optional<int> FieldNumber(const std::string& text, std::size_t limit) {
    // atoi reads only the leading digits, so "300dpi" gives 300 and "abc" gives 0 rather than
    // nothing; the callers' range checks then decide.
    const std::string head = text.substr(0, limit);
    // Callers turn nothing into -1, which ShowRecord shows as an empty field.
    if (head.empty()) return std::nullopt;
    return std::atoi(head.c_str());
}

// The test ignores case and looks only at the start, so "All", "ALL" and "all pages" all mean the
// whole book.
bool BeginsWithAll(const std::string& text) {
    return text.size() >= 3 && strncasecmp(text.c_str(), "all", 3) == 0;
}

// The folder walk the batch folder writer is given: the desktop's walker.
class FileCollector : public gui::DirectoryWalker {
  public:
    // The callback is kept by reference, so it must outlive the walker; WalkFolder keeps both
    // alive only for the one Walk call.
    FileCollector(const std::string& root, const std::function<void(const std::string&)>& onFile)
        : DirectoryWalker(root), onFile_(onFile) {}
    // Only the full path is passed on; the other arguments are dropped.
    void OnFile(const std::string& path, const std::string&, const std::string&, void*) override {
        onFile_(path);
    }

  private:
    const std::function<void(const std::string&)>& onFile_;
};

// Matches the folder walk that decoder::CreateBatchFolder takes, and calls the callback once per
// file the walker reports under `root`.
void WalkFolder(const std::string& root, const std::function<void(const std::string&)>& onFile) {
    FileCollector walker(root, onFile);
    walker.Walk(nullptr);
}

// A function-local static, so a query set once by SetFreeSpaceQuery holds for every later run;
// when it is empty, the disk itself is asked.
FreeSpaceQuery& FreeSpaceHook() {
    static FreeSpaceQuery query;
    return query;
}

// Handed to DecodeRun as `options.freeSpace`.
std::optional<std::uint64_t> QueryFreeSpace(const std::string& folder) {
    return FreeSpaceHook() ? FreeSpaceHook()(folder) : decoder::FreeDiskSpace(folder);
}

// The run's report lines in the interface's language.
decoder::DecodeReportTexts ReportTexts() {
    // Brace initialisation is positional, so this order must match the order of the
    // DecodeReportTexts fields.
    return {
        gui::LangText2(ids::text::kNoPageCountLine),      gui::LangText2(ids::text::kManyPagesMissingLine),
        gui::LangText2(ids::text::kPageFaultLine),        gui::LangText2(ids::text::kWhenExtractingLine),
        gui::LangText2(ids::text::kPageExtractErrorLine), gui::LangText2(ids::text::kPageWriteErrorLine)};
}

} // namespace

// Passing an empty query brings back the real disk query.
void SetFreeSpaceQuery(FreeSpaceQuery query) {
    FreeSpaceHook() = std::move(query);
}

DecoderPage::DecoderPage() : WizardPage(kTemplate, "decoderSDLG", ids::text::kDecoderPageTitle) {}

// Runs the loop only while the window exists, because the pointers live in the list. After
// onDestroy has zeroed each item's data, book(i) is null and deleting it does nothing.
DecoderPage::~DecoderPage() {
    for (int i = 0; exists() && i < bookCount(); ++i) delete book(i);
}

int DecoderPage::bookCount() const {
    return listCount(kBooks);
}

// Null for an item whose data was set to 0, as onDestroy does.
decoder::BookRecord* DecoderPage::book(int index) const {
    return reinterpret_cast<decoder::BookRecord*>(listData(kBooks, index));
}

// The pointers come in list order, and the page still owns them.
std::vector<decoder::BookRecord*> DecoderPage::books() const {
    std::vector<decoder::BookRecord*> list;
    for (int i = 0; i < bookCount(); ++i) list.push_back(book(i));
    return list;
}

// Resetting `defaults_` first leaves counters and path at their defaults. The settings' integer
// flags become bools through != 0.
void DecoderPage::readDefaults() {
    gui::ReadDecoderSettings();
    const gui::DecoderSettings& s = gui::AppSettings().decoder;
    defaults_ = decoder::BookRecord{};
    defaults_.options.format = s.format;
    defaults_.options.layer = s.layer;
    defaults_.options.dpi = s.dpi;
    defaults_.options.hFlip = s.hFlip != 0;
    defaults_.options.vFlip = s.vFlip != 0;
    defaults_.options.rotate = s.rotate;
    defaults_.options.toGray = s.toGray != 0;
    defaults_.options.toBitonal = s.toBitonal != 0;
    defaults_.options.bitonalLevel = s.bitonalLevel;
    defaults_.options.resizeWidth = s.resizeWidth;
    defaults_.options.resizeHeight = s.resizeHeight;
}

// Besides the book options, this also stores the output folder and the create-missing flag.
void DecoderPage::writeDefaults() {
    gui::DecoderSettings& s = gui::AppSettings().decoder;
    s.format = defaults_.options.format;
    s.layer = defaults_.options.layer;
    s.dpi = defaults_.options.dpi;
    s.hFlip = defaults_.options.hFlip;
    s.vFlip = defaults_.options.vFlip;
    s.rotate = defaults_.options.rotate;
    s.toGray = defaults_.options.toGray;
    s.toBitonal = defaults_.options.toBitonal;
    s.bitonalLevel = defaults_.options.bitonalLevel;
    s.resizeWidth = defaults_.options.resizeWidth;
    s.resizeHeight = defaults_.options.resizeHeight;
    s.pageRange = defaults_.options.pageRange;
    s.outputPath = text(kOutputFolder);
    s.emptyTiff = createMissing_;
    gui::WriteDecoderSettings();
}

// Order matters here: defaults are read before the fields are filled, and the lists are filled
// before ShowRecord selects indexes in them.
void DecoderPage::onInit() {
    gui::ApplyToDialog(*this, section());
    startPage(ids::text::kFinishButton);
    limitText(kOutputFolder, 254);
    limitText(kPrefix, 20);
    readDefaults();
    setText(kOutputFolder, gui::AppSettings().decoder.outputPath);
    setText(kPages, "0");
    acceptFrameDrops(true);
    // Letters naming is preselected, so the prefix field stays disabled until numbered naming is
    // chosen.
    setText(kPrefix, "a");
    choosePrefixMode(kNameLetters);
    // A record's format index is a position in this list, so the list must keep the order of
    // decoder::kOutFormats.
    for (const char* format : decoder::kOutFormats) listAdd(kOutFormat, format);
    // The layers by name in the interface's language, in the order of decoder::kLayers.
    for (int id : {ids::text::kLayerAll, ids::text::kLayerMask, ids::text::kLayerForeground,
                   ids::text::kLayerBackground})
        listAdd(kLayer, gui::LangText(id));
    // The rotate index likewise counts positions in decoder::kRotations.
    for (const char* angle : decoder::kRotations) listAdd(kRotate, angle);
    limitText(kPageRange, 100);
    limitText(kDpi, 4);
    limitText(kLevel, 3);
    limitText(kResizeWidth, 4);
    limitText(kResizeHeight, 4);
    ShowRecord(defaults_);
    gui::ShowParallelJobs(*this, kParallelJobs);
    // Comes after ShowRecord because it reads the bitonal check box that ShowRecord has just set.
    enableOptionGroup();
    updateListButtons();
    updateButtons();
}

// Returns the job count through gui::KeepParallelJobs; onDestroy calls it and drops the result.
int DecoderPage::parallelJobs() {
    return gui::KeepParallelJobs(*this, kParallelJobs);
}

// Deletes each record and zeroes its item data, so the destructor's loop later finds only null
// pointers.
void DecoderPage::onDestroy() {
    acceptFrameDrops(false);
    writeDefaults();
    parallelJobs();
    for (int i = 0; i < bookCount(); ++i) {
        delete book(i);
        listSetData(kBooks, i, 0);
    }
}

// A list with no selection (-1) is stored as its first entry. Numbers outside their range become
// -1. The create-missing flag belongs to the whole page, not to the book.
void DecoderPage::ReadControls(decoder::BookRecord& b) {
    b.options.format = std::max(0, listCurrent(kOutFormat));
    // The range keeps at most 99 characters, and any text starting with "all" is stored as an
    // empty range.
    b.options.pageRange = text(kPageRange).substr(0, 99);
    if (BeginsWithAll(b.options.pageRange)) b.options.pageRange.clear();
    b.options.layer = std::max(0, listCurrent(kLayer));
    const std::optional<int> dpi = FieldNumber(text(kDpi), 8);
    // "300" gives 300, while "20", "1300" and an empty field all give -1.
    b.options.dpi = dpi && *dpi >= 25 && *dpi <= 1200 ? *dpi : -1;
    b.options.hFlip = isChecked(kHFlip);
    b.options.vFlip = isChecked(kVFlip);
    createMissing_ = isChecked(kCreateMissing);
    b.options.rotate = std::max(0, listCurrent(kRotate));
    b.options.toGray = isChecked(kToGray);
    b.options.toBitonal = isChecked(kToBitonal);
    const std::optional<int> level = FieldNumber(text(kLevel), 8);
    // "128" gives 128; "0", "256" and an empty field give -1.
    b.options.bitonalLevel = level && *level > 0 && *level < 256 ? *level : -1;
    // The resize fields are not range-checked: an empty field gives -1, but "abc" gives 0.
    b.options.resizeWidth = FieldNumber(text(kResizeWidth), 8).value_or(-1);
    b.options.resizeHeight = FieldNumber(text(kResizeHeight), 8).value_or(-1);
    // The counters stay: they tell what the last run decoded, and the project
    // file is written from them however often the person moves between books.
}

// This is the reverse of ReadControls: -1 shows as an empty field and an empty range as "all".
// Reading the controls straight back therefore yields the same record.
void DecoderPage::ShowRecord(const decoder::BookRecord& b) {
    const auto number = [](int value) { return value == -1 ? std::string() : std::to_string(value); };
    listSetCurrent(kOutFormat, b.options.format);
    setText(kPageRange, b.options.pageRange.empty() ? "all" : b.options.pageRange);
    listSetCurrent(kLayer, b.options.layer);
    setText(kDpi, number(b.options.dpi));
    check(kHFlip, b.options.hFlip);
    check(kVFlip, b.options.vFlip);
    listSetCurrent(kRotate, b.options.rotate);
    check(kToGray, b.options.toGray);
    check(kToBitonal, b.options.toBitonal);
    setText(kLevel, number(b.options.bitonalLevel));
    setText(kResizeWidth, number(b.options.resizeWidth));
    setText(kResizeHeight, number(b.options.resizeHeight));
    check(kCreateMissing, createMissing_);
}

// The new book takes the values now in the controls. Example: folder "/d" and name "b.djvu" give
// path "/d/b.djvu" and item text "b.djvu". Ownership then passes to the list item.
void DecoderPage::AddBook(const std::string& folder, const std::string& name) {
    auto record = std::make_unique<decoder::BookRecord>();
    ReadControls(*record);
    record->path = folder.empty() ? name : folder + "/" + name;
    const std::size_t slash = record->path.rfind('/');
    const std::string itemText = slash == std::string::npos ? record->path : record->path.substr(slash + 1);
    listAdd(kBooks, itemText, reinterpret_cast<std::intptr_t>(record.release()));
}

// Writes only when `index` still names a live record; -1 or an index past the end just sets
// `shown_`.
void DecoderPage::SaveShownRecord(int index) {
    if (index != -1 && index < bookCount() && book(index) != nullptr) ReadControls(*book(index));
    shown_ = index;
}

// Process needs books, an output folder and no run in progress; the batch buttons need only the
// folder.
void DecoderPage::updateButtons() {
    const bool folder = !text(kOutputFolder).empty();
    enable(kProcess, bookCount() > 0 && folder && !running_);
    enable(kBatch7, folder);
    enable(kBatch8, folder);
}

// Resetting `shown_` past the end keeps it pointing at a real item after deletions.
void DecoderPage::updateListButtons() {
    const bool books = bookCount() > 0;
    for (int id : {kDeleteBooks, kUp, kDown, kClearAll, kApplyToAll, kSort}) enable(id, books);
    enable(kProcess, books && !text(kOutputFolder).empty() && !running_);
    if (!books) enable(kSaveProject, false);
    if (shown_ >= bookCount()) shown_ = -1;
}

void DecoderPage::showSelectedAfterReorder() {
    // The shown options were stored before the list changed; the index they
    // belonged to may now name another book.
    shown_ = -1;
    // With `shown_` at -1, selectionChanged's SaveShownRecord writes nothing into the book that
    // now sits at the old index.
    updateListButtons();
    selectionChanged();
}

// Everything in the group is enabled first; the level field and its label stay usable only with
// bitonal output.
void DecoderPage::enableOptionGroup() {
    for (int id = kOptionFirst; id <= kOptionLast; ++id) enable(id, true);
    if (!isChecked(kToBitonal)) {
        enable(kLevelLabel, false);
        enable(kLevel, false);
    }
}

// Shows the current book if one is selected, otherwise the defaults. The page count adds up
// missing, blank and decoded pages of every selected book from the last run: 2 missing, 1 blank
// and 10 decoded give 13.
void DecoderPage::selectionChanged() {
    SaveShownRecord(shown_);
    // A caret without any selection still counts as no book.
    const int current = listSelected(kBooks).empty() ? -1 : listCurrent(kBooks);
    const bool selected = current != -1 && listSelected(kBooks).size() > 0;
    ShowRecord(selected && book(current) != nullptr ? *book(current) : defaults_);
    shown_ = selected ? current : -1;
    int pages = 0;
    for (int index : listSelected(kBooks))
        if (const decoder::BookRecord* b = book(index))
            pages += static_cast<int>(b->missingPages.size()) + b->blankPages + b->processed;
    setText(kPages, std::to_string(pages));
    enableOptionGroup();
}

void DecoderPage::choosePrefixMode(int id) {
    // The radio group runs from kNameAsBook to kNameLetters.
    checkRadio(kNameAsBook, kNameLetters, id);
    enable(kPrefix, id == kNameNumbered);
}

// New books take the shown options through AddBook. Afterwards only the caret sits on the last
// one, and `shown_` names it, because the controls already hold its values.
void DecoderPage::addChosenBooks() {
    SaveShownRecord(shown_);
    std::string chosen;
    gui::DecoderSettings& settings = gui::AppSettings().decoder;
    if (!gui::ChooseOpenFiles(this, ids::text::kChooseDjvuFile, settings.djvuPath, chosen,
                              {gui::DjvuFilesFilter()}, kChosenNamesSize))
        return;
    for (const std::string& path : gui::SplitMultipleSelection(chosen)) {
        const std::size_t slash = path.rfind('/');
        // Updated for each file, so the next chooser opens in the folder of the last one added.
        settings.djvuPath = slash == std::string::npos ? std::string() : path.substr(0, slash);
        AddBook(settings.djvuPath, slash == std::string::npos ? path : path.substr(slash + 1));
    }
    if (bookCount() > 0) {
        for (int index : listSelected(kBooks)) listSetSelected(kBooks, index, false);
        listSetCurrent(kBooks, bookCount() - 1);
        shown_ = bookCount() - 1;
    }
    updateListButtons();
    // The list no longer matches the last run's results.
    enable(kSaveProject, false);
}

// At most 100 of the selected books go per click.
void DecoderPage::deleteSelected() {
    SaveShownRecord(shown_);
    std::vector<int> selected = listSelected(kBooks);
    if (selected.size() > 100) selected.resize(100);
    // Going backwards keeps earlier indexes valid: with {1, 3} selected, deleting 3 first leaves 1
    // still naming the same item.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        delete book(*it);
        listDelete(kBooks, *it);
    }
    showSelectedAfterReorder();
}

void DecoderPage::sortBooks() {
    SaveShownRecord(shown_);
    // Records of repeated names that the sort drops are freed.
    std::set<std::intptr_t> before;
    // Pointers still in the list after the sort are taken out of this set; what remains was
    // dropped, and is freed.
    for (int i = 0; i < bookCount(); ++i) before.insert(listData(kBooks, i));
    gui::SortListBox(*this, kBooks);
    for (int i = 0; i < bookCount(); ++i) before.erase(listData(kBooks, i));
    for (std::intptr_t dropped : before) delete reinterpret_cast<decoder::BookRecord*>(dropped);
    showSelectedAfterReorder();
}

// `shown_` is set to -1 before selectionChanged, so no controls are written into a record that was
// just freed, and the defaults are shown.
void DecoderPage::clearBooks() {
    for (int i = 0; i < bookCount(); ++i) delete book(i);
    listClear(kBooks);
    shown_ = -1;
    updateListButtons();
    selectionChanged();
    enable(kSaveProject, false);
}

// Moves the caret book by `offset`; at either end, or with nothing selected, it does nothing
// (caret 0 with offset -1 gives -1 and returns).
void DecoderPage::moveSelected(int offset) {
    SaveShownRecord(shown_);
    const int current = listSelected(kBooks).empty() ? -1 : listCurrent(kBooks);
    const int other = current + offset;
    if (current == -1 || other < 0 || other >= bookCount()) return;
    const std::string textOf = listText(kBooks, current);
    const std::intptr_t dataOf = listData(kBooks, current);
    listDelete(kBooks, current);
    // The item data travels with the text, so the same record moves and nothing is freed.
    listInsert(kBooks, other, textOf, dataOf);
    listSetCurrent(kBooks, other);
    showSelectedAfterReorder();
}

// `version` is 7 or 8, from the two batch buttons. Any failure other than an invalid output folder
// is reported as a naming problem.
void DecoderPage::createBatchFolder(int version) {
    const decoder::BatchFolderResult result =
        decoder::CreateBatchFolder(text(kOutputFolder), version, WalkFolder);
    if (result == decoder::BatchFolderResult::Done) return;
    const int textId = result == decoder::BatchFolderResult::InvalidOutputFolder
                           ? ids::text::kInvalidOutputFolder
                           : ids::text::kBadNameConvention;
    platform::MessageBox(this, gui::LangText2(textId), gui::LangText2(ids::text::kProblemCaption),
                         platform::MbOk | platform::MbIconError);
}

// Buttons are refreshed first; during a run nothing else happens. The book list reacts only to
// selection changes, all other controls only to clicks.
void DecoderPage::onCommand(int id, int code) {
    updateButtons();
    if (running_) return;
    if (id == kBooks) {
        if (code == platform::SelChange) selectionChanged();
        return;
    }
    if (code != platform::Clicked) return;
    switch (id) {
    case kAdd:
        addChosenBooks();
        break;
    case kDeleteBooks:
        deleteSelected();
        break;
    case kClearAll:
        clearBooks();
        break;
    case kUp:
        moveSelected(-1);
        break;
    case kDown:
        moveSelected(1);
        break;
    case kSort:
        sortBooks();
        break;
    case kProcess:
        OnProcess();
        break;
    case kNameAsBook:
    case kNameNumbered:
    case kNameLetters:
        choosePrefixMode(id);
        break;
    case kBrowse: {
        std::string folder;
        if (gui::BrowseForFolder(this, text(kOutputFolder), folder)) setText(kOutputFolder, folder);
        break;
    }
    case kSaveProject:
        SaveProjectFile();
        break;
    case kBatch7:
        createBatchFolder(7);
        break;
    case kBatch8:
        createBatchFolder(8);
        break;
    case kApplyToAll:
        // Every book gets the values now in the controls.
        for (int i = bookCount() - 1; i >= 0; --i)
            if (book(i) != nullptr) ReadControls(*book(i));
        break;
    case kToGray:
    case kToBitonal:
        // Gray and bitonal exclude each other: checking one clears the other.
        if (isChecked(id)) check(id == kToGray ? kToBitonal : kToGray, false);
        enableOptionGroup();
        break;
    case kSaveAsDefault:
        // The controls become the defaults and are saved at once.
        ReadControls(defaults_);
        writeDefaults();
        break;
    case kCreateMissing:
        createMissing_ = isChecked(kCreateMissing);
        break;
    default:
        break;
    }
    updateButtons();
}

// A folder becomes the output folder only when it is dropped alone. A DjVu file is skipped when a
// listed item already has its file name, even if it sits in another folder.
void DecoderPage::onDrop(const std::vector<std::string>& paths) {
    if (running_) return;
    for (const std::string& path : paths) {
        if (IsFolder(path)) {
            if (paths.size() == 1) setText(kOutputFolder, path);
            continue;
        }
        if (!IsDjvuName(path)) continue;
        // When there is no slash, rfind returns npos, and npos + 1 wraps to 0, so the whole path
        // is the name.
        const std::string name = path.substr(path.rfind('/') + 1);
        bool listed = false;
        for (int i = 0; i < bookCount() && !listed; ++i) listed = listText(kBooks, i) == name;
        if (listed) continue;
        // With an empty folder the record's path is the dropped path itself.
        AddBook("", path);
        updateListButtons();
        enable(kSaveProject, false);
    }
    updateButtons();
}

// `progress_` is set only while OnProcess has a window open, so outside a run this does nothing.
void DecoderPage::stopRun() {
    if (progress_) progress_->stop();
}

// Saves the shown book first, so the run uses its latest options. Returns 0 when the folder cannot
// be entered, the decoder is missing or the run was stopped, and 1 otherwise. `finish` undoes the
// run state on each of these paths.
int DecoderPage::OnProcess() {
    if (shown_ != -1 && book(shown_) != nullptr) ReadControls(*book(shown_));
    decoder::DecodeRunOptions options;
    options.outputFolder = text(kOutputFolder);
    options.naming.prefixText = text(kPrefix);
    if (!gui::EnterFolder(options.outputFolder)) {
        platform::MessageBox(this, gui::LangText2(ids::text::kOutputFolderMissing),
                             gui::LangText2(ids::text::kErrorCaption),
                             platform::MbOk | platform::MbIconError);
        return 0;
    }
    // Images a killed decoder left under a temporary name go before new ones come.
    tools::RemoveLeftoverWorkFiles(options.outputFolder);
    // Drops and commands are shut out until `finish` runs.
    acceptFrameDrops(false);
    running_ = true;
    options.naming.numbered = isChecked(kNameNumbered);
    options.naming.letters = isChecked(kNameLetters);
    createMissing_ = isChecked(kCreateMissing);
    options.createMissing = createMissing_;
    options.decoderFolder = gui::GetModuleDir() + decoder::kDecoderFolder;
    // Reading the field here also hands the job count to the run.
    options.jobs = parallelJobs();
    options.texts = ReportTexts();
    options.freeSpace = QueryFreeSpace;

    DecodingWindow progress;
    progress.createModeless(this);
    progress_ = &progress;
    progress.startRun(bookCount());
    const auto finish = [&](int result) {
        if (progress.exists()) progress.destroy();
        progress_ = nullptr;
        running_ = false;
        acceptFrameDrops(true);
        updateButtons();
        return result;
    };
    // A snapshot of the records; the run writes its counters into them, and SaveProjectFile reads
    // those counters later.
    const std::vector<decoder::BookRecord*> list = books();
    decoder::DecodeResult result = decoder::DecodeRun(options, progress).Run(list);
    // With no decoder, neither report nor summary is shown.
    if (result.decoderMissing) {
        platform::MessageBox(this, gui::LangText2(ids::text::kDecoderMissing),
                             gui::LangText2(ids::text::kErrorCaption),
                             platform::MbOk | platform::MbIconError);
        return finish(0);
    }

    if (result.problems > 0 && !progress.closed()) {
        // A Stop pressed during the run is cleared, so the report does not close at once; after
        // that, Stop or closing the window ends the wait.
        progress.clearStop();
        progress.showReport(std::move(result.report));
        while (!progress.closed() && !progress.stopped()) tools::PumpMessagesFor(300);
    }
    if (progress.exists()) progress.destroy();
    if (exists()) {
        // One image per decoded page, and a blank one for each page put in place of a failed one.
        RunSummary summary{result.stopped ? -1 : static_cast<int>(list.size()), result.processed,
                           result.processed + result.blankPages, result.problems};
        summary.stopped = result.stopped;
        ShowRunSummary(summary);
    }
    // Saving makes sense only when some page was decoded.
    enable(kSaveProject, result.processed > 0);
    if (result.processed > 0 &&
        platform::MessageBox(this, gui::LangText(ids::text::kSaveProjectQuestion),
                             gui::LangText2(ids::text::kDecoderPageTitle),
                             platform::MbYesNo | platform::MbIconQuestion) == platform::IdYes)
        SaveProjectFile();
    return finish(result.stopped ? 0 : 1);
}

// The file is chosen first, and an empty list leaves after the choice without writing. Every
// record is checked before the file is created, each record is then written, and Close reports any
// failed write.
void DecoderPage::SaveProjectFile() {
    std::string file;
    if (!gui::ChooseSaveFile(this, ids::text::kChooseProjectSaveFile, "", file,
                             {gui::DecoderProjectsFilter(), gui::AllFilesFilter()}, "dprj"))
        return;
    if (bookCount() == 0) return;
    const auto error = [this](const std::string& text) {
        platform::MessageBox(this, text, gui::LangText2(ids::text::kErrorCaption),
                             platform::MbOk | platform::MbIconError);
    };
    const std::vector<const decoder::BookRecord*> records = decoder::ProjectRecords(books());
    // A book left out would hand its pages' text to the books after it: a path
    // the file cannot hold stops the save before anything is written.
    for (const decoder::BookRecord* b : records)
        if (decoder::HoldsLineBreak(b->path) || (b->prefix && decoder::HoldsLineBreak(*b->prefix)))
            return error(tools::FormatMessage(gui::LangText(ids::text::kProjectPathLineBreak), {b->path}));
    decoder::DecoderProjectFile project;
    if (!project.Create(file))
        return error(gui::LangText2(ids::text::kCannotCreateProject) + "\n\n" + file + "\n" +
                     project.Reason());
    // Only the records chosen by decoder::ProjectRecords are written, in their order.
    for (const decoder::BookRecord* b : records) project.WriteRecord(*b);
    // A write that failed on the way shows when the file is closed.
    if (!project.Close())
        error(tools::FormatMessage(gui::LangText(ids::text::kProjectNotSaved), {file, project.Reason()}));
}

} // namespace modes
