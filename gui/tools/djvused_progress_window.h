// The small window shown while a script is burned into a book: an animation, the
// book's path, Cancel (Exit once the run is over) and "View errors".
#pragma once

#include "gui/platform/dialog.h"
#include "ids/controls.h"

#include <string>

namespace tools {

class CancelToken;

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
    long onMessage(int message, long param1, long param2) override;
    void onDestroy() override;

    // The run that Cancel ends; null when there is none (yet).
    void SetCancelToken(CancelToken* token) { cancel_ = token; }
    // Whether Cancel (later Exit) has been pressed.
    bool CancelPressed() const { return cancelPressed_; }
    // The output of the ended run (what "View errors" shows), or null.
    void SetToolOutput(const std::string* output) { toolOutput_ = output; }
    const std::string* ToolOutput() const { return toolOutput_; }

  private:
    CancelToken* cancel_ = nullptr;
    bool cancelPressed_ = false;
    const std::string* toolOutput_ = nullptr;
};

// The progress window that is open, or null.
DjvusedProgressWindow* CurrentProgressWindow();

// The output shown by the open progress window's "View errors", or null.
const std::string* CurrentToolOutput();

} // namespace tools
