// The book list that the extract and remove pages share: Add, "Add folder"
// (walking subfolders), Delete, Clear all and dropped files and folders. Each
// item's text is the file name, its data the full path. The folders last used
// by Add and "Add folder" are shared by both pages for the program's run.
#pragma once

#include "wizard_page.h"

#include <string>
#include <vector>

namespace modes {

// Control ids of the book list and its buttons, the same on both pages.
namespace book_list {
inline constexpr int kList = 20310;
inline constexpr int kAdd = 20311;
inline constexpr int kAddFolder = 20312;
inline constexpr int kDelete = 20313;
inline constexpr int kClearAll = 20314;
inline constexpr int kStatusLine = 20319;
inline constexpr int kProcess = 20030;
} // namespace book_list

// True when the name ends in ".djvu" or ".djv" (any letter case).
bool IsDjvuName(const std::string& name);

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
    // Whether a run should end early: the frame was closed while it went on.
    bool runAbandoned() const;

    bool busy_ = false;

  private:
    void deleteSelected();
    void clearBooks();
    void freeItem(int index);
};

} // namespace modes
