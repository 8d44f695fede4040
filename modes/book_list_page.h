// The book list that the extract and remove pages share: Add, "Add folder"
// (walking subfolders), Delete, Clear all and dropped files and folders. Each
// item's text is the file name, its data the full path. The folders last used
// by Add and "Add folder" are shared by both pages for the program's run.
#pragma once

#include "gui/wizard_page.h"
#include "ids/controls.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace modes {

// Control ids of the book list and its buttons, the same on both pages.
namespace book_list {
inline constexpr int kList = ids::extract_page::kBooks;
inline constexpr int kAdd = ids::extract_page::kAdd;
inline constexpr int kAddFolder = ids::extract_page::kAddFolder;
inline constexpr int kDelete = ids::extract_page::kDeleteBooks;
inline constexpr int kClearAll = ids::extract_page::kClearAll;
inline constexpr int kStatusLine = ids::extract_page::kStatusLine;
inline constexpr int kProcess = ids::extract_page::kProcess;
static_assert(kList == ids::remove_page::kBooks && kAdd == ids::remove_page::kAdd &&
              kAddFolder == ids::remove_page::kAddFolder && kDelete == ids::remove_page::kDeleteBooks &&
              kClearAll == ids::remove_page::kClearAll && kStatusLine == ids::remove_page::kStatusLine &&
              kProcess == ids::remove_page::kProcess);
} // namespace book_list

class BookListPage : public gui::WizardPage {
  public:
    using gui::WizardPage::WizardPage;
    ~BookListPage() override;

    int bookCount() const;
    std::string bookPath(int index) const;
    std::string bookName(int index) const { return listText(book_list::kList, index); }

    // Appends a book (no test for repeats).
    void addBook(const std::string& path);
    // Adds every DjVu book in the folder and its subfolders.
    void addFolder(const std::string& folder);

    // Handles the list's buttons; true when `id` was one of them.
    bool onListCommand(int id, int code);
    // Folders are walked; files with a DjVu name are added unless a book of the
    // same name is listed already.
    void onDrop(const std::vector<std::string>& paths) override;
    void onDestroy() override;

    // Re-applies the enabling rules after every command.
    virtual void updateControls() = 0;

  protected:
    // The list's buttons: Delete and Clear all while there are books; none of
    // them while a run goes on, as the run walks the list.
    void enableListButtons();
    // Whether a run should end early: the frame's Exit was pressed while it went on.
    bool runAbandoned() const;
    // Failures of a run are gathered and shown together in one error box at its
    // end, so that a long list is not interrupted at every book.
    void noteFailure(int textId, std::initializer_list<std::string> values);
    void showFailures();

    bool busy_ = false;
    std::vector<std::string> failures_;

  private:
    void deleteSelected();
    void clearBooks();
    void freeItem(int index);
};

} // namespace modes
