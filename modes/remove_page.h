// The remove page: removes the hidden text layer from a list of DjVu books,
// from every page in one djvused call or from a page range through a small
// script written beside the book.
#pragma once

#include "book_list_page.h"

namespace modes {

// The name of the range script in the book's folder.
inline constexpr char kRangeScriptName[] = "~~~~~~~~.~~~.txt";

// The script that removes the text of pages first..last.
std::string RangeRemovalScript(int firstPage, int lastPage);

class RemovePage : public BookListPage {
  public:
    RemovePage();

    void onInit() override;
    void onCommand(int id, int code) override;
    void onDestroy() override;
    bool mayClose() override { return !busy_; }
    void updateControls() override;

    // The run behind Process: 1, or 0 when it was refused or ended early.
    int OnProcessRemove();

  private:
    void enableRangeFields();
    // False when the run has to end (djvused missing, no range script).
    bool removeFromBook(int index, int firstPage, int lastPage);
};

} // namespace modes
