// The page that writes the picture frames of a whole FineReader project into
// one text file for ScanKromsator.
#pragma once

#include "gui/wizard_page.h"
#include "ids/controls.h"

namespace modes {

class PictureDumpPage : public gui::WizardPage {
  public:
    enum Control : int {
        kProject = ids::picture_dump_page::kProject,
        kProjectBrowse = ids::picture_dump_page::kProjectBrowse,
        kTestProject = ids::picture_dump_page::kTestProject,
        kOutput = ids::picture_dump_page::kOutput,
        kOutputBrowse = ids::picture_dump_page::kOutputBrowse,
        kProcess = ids::picture_dump_page::kProcess,
    };

    PictureDumpPage();

    void onInit() override;
    void onCommand(int id, int code) override;
    void onDestroy() override;

  private:
    void readFields();
    void updateButtons();
    void testProject();
    void process();
    // The number of work files of the project; -1 when it cannot be listed.
    int projectPages() const;
    int error(const char* text, int focusId);
};

} // namespace modes
