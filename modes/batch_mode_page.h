// The batch mode page: one FineReader project burned into a list of DjVu books.
// Each book takes the next run of the project's pages (its page count less its
// missing pages); the run is converted into a script and burned into the book.
// The list is filled by hand, by drops or from a decoder project.
#pragma once

#include "decoder/book_record.h"
#include "gui/wizard_page.h"
#include "ids/controls.h"
#include "modes/batch_run.h"

#include <string>
#include <vector>

namespace modes {

class BatchModePage : public gui::WizardPage {
  public:
    enum Control : int {
        kLoadProject = ids::batch_mode_page::kLoadProject,
        kBooks = ids::batch_mode_page::kBooks,
        kAdd = ids::batch_mode_page::kAdd,
        kDelete = ids::batch_mode_page::kDeleteBooks,
        kClearAll = ids::batch_mode_page::kClearAll,
        kUp = ids::batch_mode_page::kUp,
        kDown = ids::batch_mode_page::kDown,
        kSort = ids::batch_mode_page::kSort,
        kScaleNumerator = ids::batch_mode_page::kScaleNumerator,
        kScaleDenominator = ids::batch_mode_page::kScaleDenominator,
        kMissingPages = ids::batch_mode_page::kMissing,
        kLastPage = ids::batch_mode_page::kLastPage,
        kBurn = ids::batch_mode_page::kBurn,
        kStartPage = ids::batch_mode_page::kStartPage,
        kProject = ids::batch_mode_page::kProject,
        kProjectBrowse = ids::batch_mode_page::kProjectBrowse,
        kTestProject = ids::batch_mode_page::kTestProject,
        kSaveOcr = ids::batch_mode_page::kSaveOcr,
        kOutput = ids::batch_mode_page::kOutput,
        kOutputBrowse = ids::batch_mode_page::kOutputBrowse,
        kProcess = ids::batch_mode_page::kProcess,
        kHyphenation = ids::batch_mode_page::kHyphenation,
        kIgnore = ids::batch_mode_page::kIgnore,
        kTestFirst = ids::batch_mode_page::kTest,
        kDirectUtf8 = ids::batch_mode_page::kDirectUtf8,
        kHtml = ids::batch_mode_page::kHtml,
        kZipHtml = ids::batch_mode_page::kZip,
        kConfigureZip = ids::batch_mode_page::kConfigureZip,
        kLineLevel = ids::batch_mode_page::kLineLevel,
        kWordLevel = ids::batch_mode_page::kWordLevel,
        kCharLevel = ids::batch_mode_page::kCharLevel,
        kParallelJobs = ids::batch_mode_page::kParallelJobs,
    };

    BatchModePage();

    void onInit() override;
    void onCommand(int id, int code) override;
    void onDrop(const std::vector<std::string>& paths) override;
    void onDestroy() override;
    // The page stays while its run goes on: the run works on the page.
    bool mayClose() override { return !processing_; }

    int bookCount() const { return listCount(kBooks); }
    // The entry of list item `index` (null when out of range).
    decoder::BookRecord* book(int index) const;
    // Replaces the list from a decoder project; with `dropped` no chooser opens.
    void loadDecoderProject(const std::string* dropped);
    // The "Parallel jobs" field, kept in the settings file: the burns a run
    // starts at once.
    int parallelJobs();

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
    void appendBook(const decoder::BookRecord& entry);
    void addChosenFiles();
    void deleteSelected();
    void clearBooks();
    void moveCurrent(int step);
    void sortBooks();

    void testProject();
    void process();
    // The number of work files of the project; -1 when it cannot be listed.
    int projectPages(const std::string& folder) const;
    // The run's options from the page's choices (read into the settings), all
    // but the working folder.
    BatchOptions batchOptions() const;
    int ocrLevel() const;
    void acceptDrops(bool on);
    void message(int textId, int captionId, unsigned icon, int focusId = 0);

    int current_ = -1;
    int startPage_ = 1;
    bool processing_ = false;
};

} // namespace modes
