// "Getting pages count from DJVU file... Please wait!" while page counts run.
#pragma once

namespace platform {
class Dialog;
}

namespace gui {

// 1 when the window is on screen, 0 when it could not be made (go on without it).
int ShowWaitWindow(platform::Dialog* owner);
void CloseWaitWindow();
bool WaitWindowShown();

} // namespace gui
