// The manual mode page: one interval of a FineReader project's pages becomes one
// OCR text file (and HTML), burned into a DjVu book when asked; after a good run
// the interval moves on to the next page.
#pragma once

#include "engine/conversion_job.h"
#include "gui/wizard_page.h"
#include "ids/controls.h"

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
        kBurn = ids::manual_mode_page::kBurn,
        kProject = ids::manual_mode_page::kProject,
        kProjectBrowse = ids::manual_mode_page::kProjectBrowse,
        kTestProject = ids::manual_mode_page::kTestProject,
        kOutput = ids::manual_mode_page::kOutput,
        kOutputBrowse = ids::manual_mode_page::kOutputBrowse,
        kProcess = ids::manual_mode_page::kProcess,
        kHyphenation = ids::manual_mode_page::kHyphenation,
        kIgnore = ids::manual_mode_page::kIgnore,
        kTestFirst = ids::manual_mode_page::kTest,
        kHtml = ids::manual_mode_page::kHtml,
        kZipHtml = ids::manual_mode_page::kZip,
        kConfigureZip = ids::manual_mode_page::kConfigureZip,
        kAllPages = ids::manual_mode_page::kAllPages,
        kFromPage = ids::manual_mode_page::kFromPage,
        kToPage = ids::manual_mode_page::kToPage,
        kPageCount = ids::manual_mode_page::kPageCount,
        kDjvuStartPage = ids::manual_mode_page::kStartPage,
        kDjvuFile = ids::manual_mode_page::kDjvu,
        kDjvuBrowse = ids::manual_mode_page::kDjvuBrowse,
        kToRadio = ids::manual_mode_page::kToRadio,
        kPagesRadio = ids::manual_mode_page::kPagesRadio,
    };

    ManualModePage();

    void onInit() override;
    void onCommand(int id, int code) override;
    void onDrop(const std::vector<std::string>& paths) override;
    void onDestroy() override;
    // The page stays while its conversion or burn goes on: the run works on the page.
    bool mayClose() override { return !processing_; }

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
    // The job of the page's choices for the project, its pages numbered from firstPage.
    engine::ConversionJob projectJob(int firstPage, const std::string& outputPath) const;
    void acceptDrops(bool on);

    bool dropsAccepted_ = false;
    bool processing_ = false;
};

} // namespace modes
