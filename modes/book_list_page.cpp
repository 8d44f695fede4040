/*
 * Keeps the page's list of DjVu books. Each list item shows the file name and holds, as its item
 * data, a std::string of the full path allocated with new; freeItem deletes it, and deleteSelected
 * and clearBooks call freeItem before an item leaves the list. Books come from the Add chooser,
 * from a folder walk, or from drops. While busy_ is set, the list buttons are disabled and drops
 * are ignored. Failures gathered by noteFailure are shown together in one message box.
 */
#include "modes/book_list_page.h"

#include "gui/choosers.h"
#include "gui/directory_walker.h"
#include "gui/file_filters.h"
#include "gui/language_pack.h"
#include "gui/platform/prompter.h"
#include "gui/wizard_frame.h"
#include "ids/strings.h"
#include "modes/path_names.h"
#include "tools/message_format.h"

namespace modes {
namespace {

using namespace book_list;

// The buffer the system's file chooser fills with several names.
constexpr std::size_t kChosenFilesSize = 26000;

// Function-local statics, so the last folders used are shared by every page for as long as the
// process runs.
std::string& FolderLastAdded() {
    static std::string folder;
    return folder;
}
std::string& FolderLastWalked() {
    static std::string folder;
    return folder;
}

// Example: "a/b/c.djvu" gives "c.djvu", and a path with no slash is returned as it is.
std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Collects the books of a folder tree.
class BookWalker : public gui::DirectoryWalker {
  public:
    using DirectoryWalker::DirectoryWalker;
    std::vector<std::string> books;
    void OnFile(const std::string& path, const std::string&, const std::string& name, void*) override {
        // The extension, from the name's last ".", says whether it is a book.
        if (IsDjvuName(name)) books.push_back(path);
    }
};

} // namespace

BookListPage::~BookListPage() = default;

int BookListPage::bookCount() const {
    return listCount(kList);
}

std::string BookListPage::bookPath(int index) const {
    // An item with no data gives an empty path.
    const auto* path = reinterpret_cast<const std::string*>(listData(kList, index));
    return path ? *path : std::string();
}

void BookListPage::addBook(const std::string& path) {
    // The list item owns the new string until freeItem deletes it.
    listAdd(kList, FileNameOf(path), reinterpret_cast<std::intptr_t>(new std::string(path)));
}

// Adds every book it finds, without the duplicate-name check that drops apply.
void BookListPage::addFolder(const std::string& folder) {
    BookWalker walker(folder);
    walker.Walk(nullptr);
    for (const std::string& book : walker.books) addBook(book);
}

void BookListPage::enableListButtons() {
    const bool books = bookCount() > 0;
    enable(kAdd, !busy_);
    enable(kAddFolder, !busy_);
    enable(kDelete, books && !busy_);
    enable(kClearAll, books && !busy_);
}

void BookListPage::noteFailure(int textId, std::initializer_list<std::string> values) {
    failures_.push_back(tools::FormatMessage(gui::LangText(textId), values));
}

// Failures are joined with a blank line between them, then cleared.
void BookListPage::showFailures() {
    if (failures_.empty()) return;
    std::string text;
    for (const std::string& failure : failures_) text += (text.empty() ? "" : "\n\n") + failure;
    failures_.clear();
    platform::MessageBox(this, text, gui::LangText2(ids::text::kErrorCaption),
                         platform::MbOk | platform::MbIconError);
}

bool BookListPage::runAbandoned() const {
    return frame().exitRequested();
}

bool BookListPage::onListCommand(int id, int code) {
    if (code != platform::Clicked) return false;
    // While busy, the four list buttons are handled, returning true, but do nothing; other ids go
    // back to the caller.
    if (busy_) return id == kAdd || id == kAddFolder || id == kDelete || id == kClearAll;
    switch (id) {
    case kAdd: {
        std::string chosen;
        if (gui::ChooseOpenFiles(this, ids::text::kChooseDjvuFile, FolderLastAdded(), chosen,
                                 {gui::DjvuFilesFilter(), gui::AllFilesFilter()}, kChosenFilesSize)) {
            const auto paths = gui::SplitMultipleSelection(chosen);
            // Keeps the folder with its trailing slash, so "/d/a.djvu" gives "/d/".
            if (!paths.empty()) FolderLastAdded() = paths.front().substr(0, paths.front().rfind('/') + 1);
            for (const std::string& path : paths) addBook(path);
        }
        return true;
    }
    case kAddFolder: {
        std::string folder;
        if (gui::BrowseForFolder(this, FolderLastWalked(), folder)) {
            FolderLastWalked() = folder;
            addFolder(folder);
        }
        return true;
    }
    case kDelete:
        deleteSelected();
        return true;
    case kClearAll:
        clearBooks();
        return true;
    default:
        return false;
    }
}

void BookListPage::onDrop(const std::vector<std::string>& paths) {
    if (busy_) return;
    for (const std::string& path : paths) {
        if (IsFolder(path)) {
            addFolder(path);
            continue;
        }
        const std::string name = FileNameOf(path);
        // A file is added only when its name is not listed yet. Names are compared, not paths, so
        // a second book with the same file name from another folder is skipped.
        if (path.size() <= 5 || !IsDjvuName(name)) continue;
        bool listed = false;
        for (int i = 0; i < bookCount() && !listed; ++i) listed = bookName(i) == name;
        if (!listed) addBook(path);
    }
    updateControls();
}

void BookListPage::onDestroy() {
    clearBooks();
}

void BookListPage::freeItem(int index) {
    delete reinterpret_cast<std::string*>(listData(kList, index));
    // The data is set to 0 after the delete, so a later freeItem on this item does not delete it
    // twice.
    listSetData(kList, index, 0);
}

void BookListPage::deleteSelected() {
    const std::vector<int> selected = listSelected(kList);
    // Deleting the highest index first keeps the lower indices valid: for {1,3}, item 3 goes
    // first, then item 1.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        freeItem(*it);
        listDelete(kList, *it);
    }
}

void BookListPage::clearBooks() {
    // The list is freed only if the window still exists.
    if (!exists()) return;
    for (int i = 0; i < bookCount(); ++i) freeItem(i);
    listClear(kList);
}

} // namespace modes
