// Fatal errors and system errors of the desktop program.
#pragma once

#include <string>

namespace platform {
class Dialog;
}

namespace gui {

// The program's title (built-in text ids::text::kAppTitle): caption of the frame and of
// fatal and system error boxes. Set at start-up.
std::string& AppTitle();

// Beeps, shows the localized text `textId` in an error box without owner and
// ends the program with exit code 1.
[[noreturn]] void FatalError(int textId);

// Shows the text of the last system error (errno) in an error box owned by `owner`.
void ShowLastError(platform::Dialog* owner);

// Running out of memory anywhere ends the program with "Out of Memory.".
void InstallOutOfMemoryHandler();

} // namespace gui
