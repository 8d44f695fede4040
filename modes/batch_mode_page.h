// The batch mode page: one FineReader project burned into a list of DjVu books.
// Each book takes the next run of the project's pages (its page count less its
// missing pages); the run is converted into a script and burned into the book.
// The list is filled by hand, by drops or from a decoder project.
#pragma once

#include "batch_book.h"
#include "wizard_page.h"

#include <string>
#include <vector>

namespace modes {

class BatchModePage : public gui::WizardPage {
  public:
    enum Control : int {
        kLoadProject = 20010,
        kBooks = 20011,
        kAdd = 20012,
        kDelete = 20013,
        kClearAll = 20014,
        kUp = 20015,
        kDown = 20016,
        kSort = 20017,
        kScaleNumerator = 20018,
        kScaleDenominator = 20019,
        kMissingPages = 20020,
        kLastPage = 20021,
        kBurn = 20022,
        kStartPage = 20023,
        kProject = 20024,
        kProjectBrowse = 20025,
        kTestProject = 20026,
        kSaveOcr = 20027,
        kOutput = 20028,
        kOutputBrowse = 20029,
        kProcess = 20030,
        kHyphenation = 20031,
        kIgnore = 20032,
        kTestFirst = 20033,
        kDirectUtf8 = 20034,
        kHtml = 20035,
        kZipHtml = 20036,
        kConfigureZip = 20037,
        kLineLevel = 20040,
        kWordLevel = 20041,
        kCharLevel = 20042,
    };

    BatchModePage();

    void onInit() override;
    void onCommand(int id, int code) override;
    void onDrop(const std::vector<std::string>& paths) override;
    void onDestroy() override;

    int bookCount() const { return listCount(kBooks); }
    // The entry of list item `index` (null when out of range).
    decoder::BatchBook* book(int index) const;
    // Replaces the list from a decoder project; with `dropped` no chooser opens.
    void loadDecoderProject(const std::string* dropped);

  private:
    void fillControls();
    void readControls();
    void updateButtons();
    // The shown fields into the current item, and back.
    void storeFields();
    void showFields();
    // After a list change: the one selected item (if exactly one) is current.
    void takeCurrentFromSelection();

    // Adds one file; `counting` goes off for the rest of an Add or drop when
    // the page counter cannot be started.
    void addFile(const std::string& path, bool& counting);
    void appendBook(const decoder::BatchBook& entry);
    void addChosenFiles();
    void deleteSelected();
    void clearBooks();
    void moveCurrent(int step);
    void sortBooks();

    void testProject();
    void process();
    // The number of work files of the project; -1 when it cannot be listed.
    int projectPages(const std::string& folder) const;
    int ocrLevel() const;
    void acceptDrops(bool on);
    void message(int textId, int captionId, unsigned icon, int focusId = 0);

    int current_ = -1;
    int startPage_ = 1;
    bool processing_ = false;
};

} // namespace modes
