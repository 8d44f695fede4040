#include "decoder_page.h"

#include "path_names.h"

#include "batch_folder.h"
#include "choosers.h"
#include "directory_walker.h"
#include "file_filters.h"
#include "ids/strings.h"
#include "language_pack.h"
#include "parallel_jobs_field.h"
#include "prompter.h"
#include "settings.h"
#include "sort_list_box.h"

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
constexpr int kOptionLast = kResizeHeight;

// Room for the names the Add chooser returns.
constexpr std::size_t kChosenNamesSize = 26000;

// The decimal value at the start of a field's first `limit` characters, or
// nothing when the field is empty.
std::optional<int> FieldNumber(const std::string& text, std::size_t limit) {
    const std::string head = text.substr(0, limit);
    if (head.empty()) return std::nullopt;
    return std::atoi(head.c_str());
}

bool BeginsWithAll(const std::string& text) {
    return text.size() >= 3 && strncasecmp(text.c_str(), "all", 3) == 0;
}

// The folder walk the batch folder writer is given: the desktop's walker.
class FileCollector : public gui::DirectoryWalker {
  public:
    FileCollector(const std::string& root, const std::function<void(const std::string&)>& onFile)
        : DirectoryWalker(root), onFile_(onFile) {}
    void OnFile(const std::string& path, const std::string&, const std::string&, void*) override {
        onFile_(path);
    }

  private:
    const std::function<void(const std::string&)>& onFile_;
};

void WalkFolder(const std::string& root, const std::function<void(const std::string&)>& onFile) {
    FileCollector walker(root, onFile);
    walker.Walk(nullptr);
}

} // namespace

DecoderPage::DecoderPage() : WizardPage(kTemplate, "decoderSDLG", ids::text::kDecoderPageTitle) {}

DecoderPage::~DecoderPage() {
    for (int i = 0; exists() && i < bookCount(); ++i) delete book(i);
}

int DecoderPage::bookCount() const {
    return listCount(kBooks);
}

decoder::DecoderBook* DecoderPage::book(int index) const {
    return reinterpret_cast<decoder::DecoderBook*>(listData(kBooks, index));
}

void DecoderPage::readDefaults() {
    gui::ReadDecoderSettings();
    const gui::DecoderSettings& s = gui::AppSettings().decoder;
    defaults_ = decoder::DecoderBook{};
    defaults_.nOutFormat = s.nOutFormat;
    defaults_.nLayer = s.nLayer;
    defaults_.nDpi = s.nDpi;
    defaults_.bHFlip = s.bHFlip != 0;
    defaults_.bVFlip = s.bVFlip != 0;
    defaults_.nRotate = s.nRotate;
    defaults_.bToGray = s.bToGray != 0;
    defaults_.bToBitonal = s.bToBitonal != 0;
    defaults_.nBitonalLevel = s.nBitonalLevel;
    defaults_.nResizeW = s.nResizeW;
    defaults_.nResizeH = s.nResizeH;
}

void DecoderPage::writeDefaults() {
    gui::DecoderSettings& s = gui::AppSettings().decoder;
    s.nOutFormat = defaults_.nOutFormat;
    s.nLayer = defaults_.nLayer;
    s.nDpi = defaults_.nDpi;
    s.bHFlip = defaults_.bHFlip;
    s.bVFlip = defaults_.bVFlip;
    s.nRotate = defaults_.nRotate;
    s.bToGray = defaults_.bToGray;
    s.bToBitonal = defaults_.bToBitonal;
    s.nBitonalLevel = defaults_.nBitonalLevel;
    s.nResizeW = defaults_.nResizeW;
    s.nResizeH = defaults_.nResizeH;
    s.szPageRange = defaults_.szPageRange;
    s.szOutputPath = text(kOutputFolder);
    s.bEmptyTiff = createMissing_;
    gui::WriteDecoderSettings();
}

void DecoderPage::onInit() {
    gui::ApplyToDialog(*this, section());
    startPage(ids::text::kFinishButton);
    limitText(kOutputFolder, 254);
    limitText(kPrefix, 20);
    readDefaults();
    setText(kOutputFolder, gui::AppSettings().decoder.szOutputPath);
    setText(kPages, "0");
    acceptFrameDrops(true);
    setText(kPrefix, "a");
    choosePrefixMode(kNameLetters);
    for (const char* format : decoder::kOutFormats) listAdd(kOutFormat, format);
    // The layers by name in the interface's language, in the order of decoder::kLayers.
    for (int id : {ids::text::kLayerAll, ids::text::kLayerMask, ids::text::kLayerForeground,
                   ids::text::kLayerBackground})
        listAdd(kLayer, gui::LangText(id));
    for (const char* angle : decoder::kRotations) listAdd(kRotate, angle);
    limitText(kPageRange, 100);
    limitText(kDpi, 4);
    limitText(kLevel, 3);
    limitText(kResizeWidth, 4);
    limitText(kResizeHeight, 4);
    ShowRecord(defaults_);
    gui::ShowParallelJobs(*this, kParallelJobs);
    enableOptionGroup();
    updateListButtons();
    updateButtons();
}

int DecoderPage::parallelJobs() {
    return gui::KeepParallelJobs(*this, kParallelJobs);
}

void DecoderPage::onDestroy() {
    acceptFrameDrops(false);
    writeDefaults();
    parallelJobs();
    for (int i = 0; i < bookCount(); ++i) {
        delete book(i);
        listSetData(kBooks, i, 0);
    }
}

void DecoderPage::ReadControls(decoder::DecoderBook& b) {
    b.nOutFormat = std::max(0, listCurrent(kOutFormat));
    b.szPageRange = text(kPageRange).substr(0, 99);
    if (BeginsWithAll(b.szPageRange)) b.szPageRange.clear();
    b.nLayer = std::max(0, listCurrent(kLayer));
    const std::optional<int> dpi = FieldNumber(text(kDpi), 8);
    b.nDpi = dpi && *dpi >= 25 && *dpi <= 1200 ? *dpi : -1;
    b.bHFlip = isChecked(kHFlip);
    b.bVFlip = isChecked(kVFlip);
    createMissing_ = isChecked(kCreateMissing);
    b.nRotate = std::max(0, listCurrent(kRotate));
    b.bToGray = isChecked(kToGray);
    b.bToBitonal = isChecked(kToBitonal);
    const std::optional<int> level = FieldNumber(text(kLevel), 8);
    b.nBitonalLevel = level && *level > 0 && *level < 256 ? *level : -1;
    b.nResizeW = FieldNumber(text(kResizeWidth), 8).value_or(-1);
    b.nResizeH = FieldNumber(text(kResizeHeight), 8).value_or(-1);
    // The counters stay: they tell what the last run decoded, and the project
    // file is written from them however often the person moves between books.
}

void DecoderPage::ShowRecord(const decoder::DecoderBook& b) {
    const auto number = [](int value) { return value == -1 ? std::string() : std::to_string(value); };
    listSetCurrent(kOutFormat, b.nOutFormat);
    setText(kPageRange, b.szPageRange.empty() ? "all" : b.szPageRange);
    listSetCurrent(kLayer, b.nLayer);
    setText(kDpi, number(b.nDpi));
    check(kHFlip, b.bHFlip);
    check(kVFlip, b.bVFlip);
    listSetCurrent(kRotate, b.nRotate);
    check(kToGray, b.bToGray);
    check(kToBitonal, b.bToBitonal);
    setText(kLevel, number(b.nBitonalLevel));
    setText(kResizeWidth, number(b.nResizeW));
    setText(kResizeHeight, number(b.nResizeH));
    check(kCreateMissing, createMissing_);
}

void DecoderPage::AddBook(const std::string& folder, const std::string& name) {
    auto record = std::make_unique<decoder::DecoderBook>();
    ReadControls(*record);
    record->szBookPath = folder.empty() ? name : folder + "/" + name;
    const std::size_t slash = record->szBookPath.rfind('/');
    const std::string itemText =
        slash == std::string::npos ? record->szBookPath : record->szBookPath.substr(slash + 1);
    listAdd(kBooks, itemText, reinterpret_cast<std::intptr_t>(record.release()));
}

void DecoderPage::SaveShownRecord(int index) {
    if (index != -1 && index < bookCount() && book(index) != nullptr) ReadControls(*book(index));
    shown_ = index;
}

void DecoderPage::updateButtons() {
    const bool folder = !text(kOutputFolder).empty();
    enable(kProcess, bookCount() > 0 && folder && !running_);
    enable(kBatch7, folder);
    enable(kBatch8, folder);
}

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
    updateListButtons();
    selectionChanged();
}

void DecoderPage::enableOptionGroup() {
    for (int id = kOptionFirst; id <= kOptionLast; ++id) enable(id, true);
    if (!isChecked(kToBitonal)) {
        enable(kLevelLabel, false);
        enable(kLevel, false);
    }
}

void DecoderPage::selectionChanged() {
    SaveShownRecord(shown_);
    const int current = listSelected(kBooks).empty() ? -1 : listCurrent(kBooks);
    const bool selected = current != -1 && listSelected(kBooks).size() > 0;
    ShowRecord(selected && book(current) != nullptr ? *book(current) : defaults_);
    shown_ = selected ? current : -1;
    int pages = 0;
    for (int index : listSelected(kBooks))
        if (const decoder::DecoderBook* b = book(index))
            pages += static_cast<int>(b->MissingPages.size()) + b->nBlankPages + b->nProcessed;
    setText(kPages, std::to_string(pages));
    enableOptionGroup();
}

void DecoderPage::choosePrefixMode(int id) {
    checkRadio(kNameAsBook, kNameLetters, id);
    enable(kPrefix, id == kNameNumbered);
}

void DecoderPage::addChosenBooks() {
    SaveShownRecord(shown_);
    std::string chosen;
    gui::DecoderSettings& settings = gui::AppSettings().decoder;
    if (!gui::ChooseOpenFiles(this, ids::text::kChooseDjvuFile, settings.szDjvuPath, chosen,
                              {gui::DjvuFilesFilter()}, kChosenNamesSize))
        return;
    for (const std::string& path : gui::SplitMultipleSelection(chosen)) {
        const std::size_t slash = path.rfind('/');
        settings.szDjvuPath = slash == std::string::npos ? std::string() : path.substr(0, slash);
        AddBook(settings.szDjvuPath, slash == std::string::npos ? path : path.substr(slash + 1));
    }
    if (bookCount() > 0) {
        for (int index : listSelected(kBooks)) listSetSelected(kBooks, index, false);
        listSetCurrent(kBooks, bookCount() - 1);
        shown_ = bookCount() - 1;
    }
    updateListButtons();
    enable(kSaveProject, false);
}

void DecoderPage::deleteSelected() {
    SaveShownRecord(shown_);
    std::vector<int> selected = listSelected(kBooks);
    if (selected.size() > 100) selected.resize(100);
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
    for (int i = 0; i < bookCount(); ++i) before.insert(listData(kBooks, i));
    gui::SortListBox(*this, kBooks);
    for (int i = 0; i < bookCount(); ++i) before.erase(listData(kBooks, i));
    for (std::intptr_t dropped : before) delete reinterpret_cast<decoder::DecoderBook*>(dropped);
    showSelectedAfterReorder();
}

void DecoderPage::clearBooks() {
    for (int i = 0; i < bookCount(); ++i) delete book(i);
    listClear(kBooks);
    shown_ = -1;
    updateListButtons();
    selectionChanged();
    enable(kSaveProject, false);
}

void DecoderPage::moveSelected(int offset) {
    SaveShownRecord(shown_);
    const int current = listSelected(kBooks).empty() ? -1 : listCurrent(kBooks);
    const int other = current + offset;
    if (current == -1 || other < 0 || other >= bookCount()) return;
    const std::string textOf = listText(kBooks, current);
    const std::intptr_t dataOf = listData(kBooks, current);
    listDelete(kBooks, current);
    listInsert(kBooks, other, textOf, dataOf);
    listSetCurrent(kBooks, other);
    showSelectedAfterReorder();
}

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
        for (int i = bookCount() - 1; i >= 0; --i)
            if (book(i) != nullptr) ReadControls(*book(i));
        break;
    case kToGray:
    case kToBitonal:
        if (isChecked(id)) check(id == kToGray ? kToBitonal : kToGray, false);
        enableOptionGroup();
        break;
    case kSaveAsDefault:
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

void DecoderPage::onDrop(const std::vector<std::string>& paths) {
    if (running_) return;
    for (const std::string& path : paths) {
        if (IsFolder(path)) {
            if (paths.size() == 1) setText(kOutputFolder, path);
            continue;
        }
        if (!IsDjvuName(path)) continue;
        const std::string name = path.substr(path.rfind('/') + 1);
        bool listed = false;
        for (int i = 0; i < bookCount() && !listed; ++i) listed = listText(kBooks, i) == name;
        if (listed) continue;
        AddBook("", path);
        updateListButtons();
        enable(kSaveProject, false);
    }
    updateButtons();
}

} // namespace modes
