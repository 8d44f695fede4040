// The decoder page: a list of DjVu books, each with the options it is decoded
// with, the output folder and the naming of the page images; Process decodes
// every book page by page into that folder (a decoder::DecodeRun shown in the
// decoding window).
#pragma once

#include "decoder/book_record.h"
#include "decoder/decode_run.h"
#include "gui/wizard_page.h"
#include "ids/controls.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace modes {

class DecodingWindow;

// Where the decoding loop asks for the output folder's free space; tests install
// their own answer. Null restores the real query.
using FreeSpaceQuery = decoder::FreeSpaceQuery;
void SetFreeSpaceQuery(FreeSpaceQuery query);

class DecoderPage : public gui::WizardPage {
  public:
    DecoderPage();
    ~DecoderPage() override;

    void onInit() override;
    void onCommand(int id, int code) override;
    void onDestroy() override;
    void onDrop(const std::vector<std::string>& paths) override;
    // The page stays while its run goes on: the run works on the page's list.
    bool mayClose() override { return !running_; }
    // The frame's Exit stops the run as the decoding window's Stop does.
    void stopRun() override;

    // Controls into `book`'s options and the page's "Create missing pages" flag.
    void ReadControls(decoder::BookRecord& book);
    // `book`'s options into the controls.
    void ShowRecord(const decoder::BookRecord& book);
    // Appends an entry for folder + "/" + name (the name alone without a folder).
    void AddBook(const std::string& folder, const std::string& name);
    void SaveShownRecord(int index);

    // Decodes every book of the list; 1, or 0 when stopped or when the decoder
    // program is missing.
    int OnProcess();
    // Asks for a file name and writes the decoder project file of the list.
    void SaveProjectFile();
    // The books of the list, in list order.
    std::vector<decoder::BookRecord*> books() const;

    int bookCount() const;
    decoder::BookRecord* book(int index) const;
    const decoder::BookRecord& defaults() const { return defaults_; }
    bool running() const { return running_; }
    // The "Parallel jobs" field, kept in the settings file: the pages a run
    // decodes at once.
    int parallelJobs();

  private:
    void updateButtons();
    void updateListButtons();
    void enableOptionGroup();
    void selectionChanged();
    void choosePrefixMode(int id);
    void addChosenBooks();
    void deleteSelected();
    void sortBooks();
    // Shows the record of the selected book after the list has changed under
    // the shown options.
    void showSelectedAfterReorder();
    void clearBooks();
    void moveSelected(int offset);
    void createBatchFolder(int version);
    void readDefaults();
    void writeDefaults();

    decoder::BookRecord defaults_;
    int shown_ = -1; // the entry the option controls show, -1: the defaults
    bool createMissing_ = false;
    bool running_ = false;
    DecodingWindow* progress_ = nullptr; // the decoding window while a run shows it
};

} // namespace modes
