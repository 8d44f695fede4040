// Burns a djvused script into a DjVu book behind the progress window.
#pragma once

#include <string>

namespace platform {
class Dialog;
}

namespace tools {

class BurnCopy;

// A book with more names (hard links) than the one given: asks whether to go on,
// since the other names would keep the old book. True when there are none or the
// person agreed.
bool AgreedToSplitLinks(platform::Dialog* owner, const BurnCopy& copy, const std::string& bookPath);

// Runs djvused -f script over the book on the worker thread while the progress
// window stays alive. 1 on success; 0 on any failure, which the user has already
// been told about (and whose output "View errors" has shown on request).
int fnBurnDjvuFile(platform::Dialog* owner, const std::string& bookPath, const std::string& scriptPath);

} // namespace tools
