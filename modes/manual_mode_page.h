// The manual mode page: one interval of a FineReader project's pages becomes one
// OCR text file (and HTML), burned into a DjVu book when asked; after a good run
// the interval moves on to the next page.
#pragma once

#include "wizard_page.h"

#include <string>

namespace modes {

// The page's fields that live for the whole program run (the rest are settings).
struct ManualFields {
    bool settingsRead = false;
    std::string djvuPath;
    int allPages = 1;
    int intervalKind = 0; // 0 none chosen (behaves as "Pages"), 1 "To", 2 "Pages"
    int fromPage = 1, toPage = 1, pageCount = 1, djvuStartPage = 1;
};
ManualFields& ManualPageFields();

class ManualModePage : public gui::WizardPage {
  public:
    enum Control : int {
        kBurn = 20022,
        kProject = 20024,
        kProjectBrowse = 20025,
        kTestProject = 20026,
        kOutput = 20028,
        kOutputBrowse = 20029,
        kProcess = 20030,
        kHyphenation = 20031,
        kIgnore = 20032,
        kTestFirst = 20033,
        kHtml = 20035,
        kZipHtml = 20036,
        kConfigureZip = 20037,
        kAllPages = 20410,
        kFromPage = 20411,
        kToPage = 20412,
        kPageCount = 20413,
        kDjvuStartPage = 20414,
        kDjvuFile = 20415,
        kDjvuBrowse = 20416,
        kToRadio = 20418,
        kPagesRadio = 20419,
    };

    ManualModePage();

    void onInit() override;
    void onCommand(int id, int code) override;
    void onDrop(const std::vector<std::string>& paths) override;
    void onDestroy() override;

  private:
    void fillControls();
    // Reads every control back into the fields and settings; false when a page
    // number is not a number (the field then reads as 0).
    void readControls();
    void applyIntervalRules();
    void updateButtons();
    bool validate();
    int fail(int textId, int captionId, int focusId);
    void process();
    void testProject();
    void acceptDrops(bool on);

    bool dropsAccepted_ = false;
};

} // namespace modes
