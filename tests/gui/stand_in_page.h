// A plain page for each workflow index in the frame's tests (the workflow pages
// live above the shell): the page's own template and section, the page
// protocol, and the page's settings group read on creation and written on
// destruction, as every workflow page does.
#pragma once

#include "gui/page_table.h"
#include "gui/settings.h"
#include "gui/wizard_page.h"

#include <memory>

class StandInPage : public gui::WizardPage {
  public:
    explicit StandInPage(const gui::PageInfo& info)
        : WizardPage(info.dialogId, info.section, info.titleId), info_(info) {}

    void onInit() override {
        startPage(info_.nextTextId);
        switch (info_.index) {
        case 1:
            gui::ReadBatchSettings();
            gui::ReadArchiverSettings();
            break;
        case 2:
            gui::ReadManualSettings();
            break;
        case 3:
            gui::ReadDecoderSettings();
            break;
        case 4:
            gui::ReadBurnSettings();
            break;
        case 5:
            gui::ReadExtractSettings();
            gui::ReadArchiverSettings();
            break;
        case 7:
            gui::ReadDumpSettings();
            break;
        default:
            break;
        }
    }

    void onDestroy() override {
        switch (info_.index) {
        case 1:
            gui::WriteBatchSettings();
            break;
        case 2:
            gui::WriteManualSettings();
            break;
        case 3:
            gui::WriteDecoderSettings();
            break;
        case 4:
            gui::WriteBurnSettings();
            break;
        case 5:
            gui::WriteExtractSettings();
            break;
        case 7:
            gui::WriteDumpSettings();
            break;
        default:
            break;
        }
    }

    // Stand-ins for the pages 1 to 7 (on: registered; off: none).
    static void RegisterAll(bool on) {
        for (int index = 1; index <= 7; ++index) {
            if (!on) {
                gui::RegisterWizardPage(index, nullptr);
                continue;
            }
            const gui::PageInfo* info = gui::FindPage(index);
            gui::RegisterWizardPage(index, [info] { return std::make_unique<StandInPage>(*info); });
        }
    }

  private:
    gui::PageInfo info_;
};
