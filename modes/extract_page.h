// The extract page: reads the hidden text of a list of DjVu books into one OCR
// text file per book (a djvused script that sets the text again), optionally
// converted to HTML and compressed, and written as hOCR and ALTO.
#pragma once

#include "modes/book_extraction.h"
#include "modes/book_list_page.h"

#include <string>

namespace modes {

class ExtractPage : public BookListPage {
  public:
    ExtractPage();

    void onInit() override;
    void onCommand(int id, int code) override;
    void onDestroy() override;
    bool mayClose() override { return !busy_; }
    void updateControls() override;

    // The run behind Process: 1, or 0 when a book failed or the run was refused.
    int OnProcessExtract();

  private:
    void readControls();
    void showOptions(bool on);
    void enableRangeFields();
    void enableCompression();
    // Adds a book's failure to the run's error box.
    void noteFailure(const ExtractFailure& failure);
};

} // namespace modes
