// Page 0: six picture buttons and one text button, one per workflow.
// Clicking one chooses the mode and moves the frame on to its page at once.
#pragma once

#include "gui/controls/button.h"
#include "gui/wizard_page.h"
#include "ids/controls.h"

#include <array>
#include <memory>

namespace gui {

class ModePage : public WizardPage {
  public:
    ModePage();

    struct ModeButton {
        int id;
        int bitmapId;
        int mode;
    };
    static constexpr std::array<ModeButton, 6> kPictureButtons{{
        {ids::mode_page::kDecoderModeButton, 1112, 3},
        {ids::mode_page::kBatchModeButton, 1110, 2},
        {ids::mode_page::kManualModeButton, 1114, 1},
        {ids::mode_page::kBurnModeButton, 1111, 4},
        {ids::mode_page::kExtractModeButton, 1113, 5},
        {ids::mode_page::kRemoveModeButton, 1115, 6},
    }};
    static constexpr int kDumpButton = ids::mode_page::kDumpButton;
    static constexpr int kFirstModeRadio = ids::mode_page::kModeRadio1; // modes 1..6, ids in a row

    BitmapButton* button(int id);

    void onInit() override;
    void onCommand(int id, int code) override;
    void onDrawItem(const platform::DrawItem& item) override;
    void onMouseMove() override;
    void onDestroy() override;

  private:
    std::array<std::unique_ptr<BitmapButton>, 6> buttons_;
};

} // namespace gui
