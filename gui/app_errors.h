// Fatal errors and system errors of the desktop program.
#pragma once

#include <string>

namespace gui {

// The program's title (built-in text ids::text::kAppTitle): caption of the frame and of
// fatal and system error boxes. Set at start-up.
std::string& AppTitle();

// Beeps, shows the localized text `textId` in an error box without owner and
// ends the program with exit code 1.
[[noreturn]] void FatalError(int textId);

// Running out of memory anywhere ends the program with "Out of Memory.".
void InstallOutOfMemoryHandler();

} // namespace gui
