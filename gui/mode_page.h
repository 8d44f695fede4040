// Page 0: six picture buttons and one text button, one per workflow.
// Clicking one chooses the mode and moves the frame on to its page at once.
#pragma once

#include "controls/button.h"
#include "wizard_page.h"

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
        {20710, 1112, 3},
        {20712, 1110, 2},
        {20711, 1114, 1},
        {20713, 1111, 4},
        {20714, 1113, 5},
        {20715, 1115, 6},
    }};
    static constexpr int kDumpButton = 20716;
    static constexpr int kFirstModeRadio = 20730; // 20730..20735 hold modes 1..6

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
