/*
 * Shows the mode choice page. onInit wraps each picture-button control in a BitmapButton and
 * checks the radio of the mode already chosen, and onCommand stores a clicked mode in the frame.
 * buttons_[i] belongs to kPictureButtons[i] from onInit until onDestroy.
 */
#include "gui/mode_page.h"

#include "gui/platform/owner_draw_button.h"
#include "gui/wizard_frame.h"
#include "ids/strings.h"

namespace gui {

ModePage::ModePage() : WizardPage(ids::mode_page::kTemplate, "mainSDLG", ids::text::kModePageTitle) {}

// Returns null for an id that is not a picture button, and before onInit or after onDestroy.
BitmapButton* ModePage::button(int id) {
    for (std::size_t i = 0; i < kPictureButtons.size(); ++i)
        if (kPictureButtons[i].id == id) return buttons_[i].get();
    return nullptr;
}

void ModePage::onInit() {
    // Without tracking, onMouseMove would fire only while a mouse button is held.
    widget()->setMouseTracking(true);
    for (std::size_t i = 0; i < kPictureButtons.size(); ++i) {
        buttons_[i] = std::make_unique<BitmapButton>();
        auto* window = dynamic_cast<platform::OwnerDrawButton*>(control(kPictureButtons[i].id));
        buttons_[i]->Attach(BBS_FLAT | BBS_BITMAP | BBS_VERT, window, kPictureButtons[i].bitmapId, 0);
    }
    const int mode = frame().selectedMode;
    // Mode 3 checks the third radio; other values, such as 0 or 7, leave every radio as it is.
    if (mode >= 1 && mode <= 6) checkRadio(kFirstModeRadio, kFirstModeRadio + 5, kFirstModeRadio + mode - 1);
    startPage(ids::text::kNextButton, true);
    focus(ids::mode_page::kBatchModeButton);
}

void ModePage::onCommand(int id, int code) {
    if (code != platform::Clicked) return;
    if (id >= kFirstModeRadio && id <= kFirstModeRadio + 5) {
        // A radio only records its mode; moving on needs a button click.
        for (int r = 0; r < 6; ++r)
            if (isChecked(kFirstModeRadio + r)) frame().selectedMode = r + 1;
        return;
    }
    int mode = 0;
    // The text button leads to mode 7, which has no radio.
    if (id == kDumpButton) mode = 7;
    for (const ModeButton& b : kPictureButtons)
        if (b.id == id) mode = b.mode;
    if (mode == 0) return;
    frame().selectedMode = mode;
    // Nothing may touch members after this call.
    frame().sendCommand(WizardFrame::kNext); // destroys this page
}

void ModePage::onDrawItem(const platform::DrawItem& item) {
    for (auto& b : buttons_)
        if (b) b->Draw(item);
}

void ModePage::onMouseMove() {
    ClearHotButton();
}

void ModePage::onDestroy() {
    for (auto& b : buttons_) {
        if (b) b->Detach();
        b.reset();
    }
}

} // namespace gui
