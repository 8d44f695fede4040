// The small window shown while a script is burned into a book: an animation, the
// book's path, Cancel (Exit once the run is over) and "View errors".
#pragma once

#include "dialog.h"
#include "ids/controls.h"

#include <atomic>
#include <string>

namespace tools {

// Set by the progress window's Cancel (later Exit) button; cleared when the
// progress window is created and when the burn starts its worker.
extern std::atomic<int> bProgressCancel;

// The private message that tells the window the run is over.
inline constexpr int WM_DJVUSED_FINISHED = 2024;

class DjvusedProgressWindow : public platform::Dialog {
  public:
    static constexpr int kAnimation = ids::djvused_progress::kAnimation,
                         kFileLine = ids::djvused_progress::kFileLine,
                         kViewErrors = ids::djvused_progress::kViewErrors,
                         kCancel = ids::djvused_progress::kCancel;

    DjvusedProgressWindow() : Dialog(ids::djvused_progress::kTemplate) {}
    void onInit() override;
    void onCommand(int id, int code) override;
    long onMessage(int message, long wParam, long lParam) override;
    void onDestroy() override;
};

// The progress window that is open, or null.
DjvusedProgressWindow* CurrentProgressWindow();

// The output of the burn whose worker has ended (what "View errors" shows), or null.
const std::string* CurrentToolOutput();
void SetCurrentToolOutput(const std::string* output);

} // namespace tools
