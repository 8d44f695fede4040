// The extract page: reads the hidden text of a list of DjVu books into one OCR
// text file per book (a djvused script that sets the text again), optionally
// converted to HTML and compressed, and written as hOCR and ALTO.
#pragma once

#include "book_list_page.h"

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
    // Writes the book's text file and, when asked, its HTML; false when the book failed.
    // Sets `toolMissing` when djvused could not be started.
    bool extractBook(int index, bool& toolMissing);
    // Converts the text file into the HTML file; false (and noted) when it failed.
    bool writeHtml(const std::string& textPath, const std::string& htmlPath, const std::string& name);
    enum class Markup { Hocr, Alto };
    // Writes the text file's pages as hOCR or ALTO; false (and noted) when it failed.
    bool writeMarkup(const std::string& textPath, const std::string& path, const std::string& name,
                     Markup markup);
};

} // namespace modes
