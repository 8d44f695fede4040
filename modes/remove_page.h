// The remove page: removes the hidden text layer from a list of DjVu books,
// from every page in one djvused call or from a page range through a small
// script of its own in the temporary folder.
#pragma once

#include "modes/book_list_page.h"
#include "modes/book_text_removal.h"

namespace modes {

class RemovePage : public BookListPage {
  public:
    RemovePage();

    void onInit() override;
    void onCommand(int id, int code) override;
    void onDestroy() override;
    bool mayClose() override { return !busy_; }
    void updateControls() override;

    // The run behind Process: 1, or 0 when it was refused, ended early or left a
    // book as it was (each such book is named in the run's error box).
    int OnProcessRemove();

  private:
    void enableRangeFields();
};

} // namespace modes
