// The page that burns a ready OCR file (a djvused script) into one DjVu book.
#pragma once

#include "gui/platform/prompter.h"
#include "gui/wizard_page.h"
#include "ids/controls.h"

#include <string>
#include <vector>

namespace modes {

class BurnOcrPage : public gui::WizardPage {
  public:
    enum Control : int {
        kOcrFile = ids::burn_ocr_page::kOcrFile,
        kOcrBrowse = ids::burn_ocr_page::kOcrBrowse,
        kDjvuFile = ids::burn_ocr_page::kDjvuFile,
        kDjvuBrowse = ids::burn_ocr_page::kDjvuBrowse,
        kProcess = ids::burn_ocr_page::kProcess,
    };

    BurnOcrPage();

    void onInit() override;
    void onCommand(int id, int code) override;
    void onDrop(const std::vector<std::string>& paths) override;
    void onDestroy() override;
    // The page stays while its burn goes on: the burn reports to the page.
    bool mayClose() override { return !burning_; }

  private:
    void updateProcess();
    void browse(int field, int titleId, std::string& folder,
                const std::vector<platform::FileFilter>& filters);
    void process();

    bool burning_ = false;
};

} // namespace modes
