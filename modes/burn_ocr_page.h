// The page that burns a ready OCR file (a djvused script) into one DjVu book.
#pragma once

#include "prompter.h"
#include "wizard_page.h"

#include <string>
#include <vector>

namespace modes {

class BurnOcrPage : public gui::WizardPage {
  public:
    BurnOcrPage();

    void onInit() override;
    void onCommand(int id, int code) override;
    void onDrop(const std::vector<std::string>& paths) override;
    void onDestroy() override;

  private:
    void updateProcess();
    void browse(int field, int titleId, std::string& folder,
                const std::vector<platform::FileFilter>& filters);
    void process();
};

} // namespace modes
