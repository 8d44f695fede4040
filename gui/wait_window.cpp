/*
 * Keeps at most one caption-less wait window in a file-level pointer. Showing a new one first
 * closes any old one, closing destroys and frees it, and WaitWindowShown reports whether it still
 * exists.
 */
#include "gui/wait_window.h"

#include "gui/language_pack.h"
#include "gui/message_pump.h"
#include "gui/platform/dialog.h"
#include "ids/controls.h"

#include <memory>

namespace gui {

namespace {

class WaitWindow : public platform::Dialog {
  public:
    WaitWindow() : Dialog(ids::wait_window::kTemplate) {}
    void onInit() override {
        widget()->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint); // no caption
        ApplyToDialog(*this, "wait_DLG");
    }
    void onCommand(int, int) override {} // Escape does not close it
};

std::unique_ptr<WaitWindow> window;

} // namespace

int ShowWaitWindow(platform::Dialog* owner) {
    CloseWaitWindow();
    auto w = std::make_unique<WaitWindow>();
    // On failure the old window is already gone and nothing is kept.
    if (!w->createModeless(owner)) return 0;
    window = std::move(w);
    PumpMessages(); // let it paint before the caller blocks
    return 1;
}

void CloseWaitWindow() {
    // The window is destroyed before it is freed.
    if (window) window->destroy();
    window.reset();
}

bool WaitWindowShown() {
    return window && window->exists();
}

} // namespace gui
