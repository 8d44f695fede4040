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
