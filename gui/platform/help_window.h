// The help window: shows an HTML help file and jumps to a numbered topic.
// Topic 0 is the contents; topics 1 and up are the anchors <a name="N">.
#pragma once

#include <string>

class QWidget;

namespace platform {

// Shows `path` at `context`; false (and nothing shown) when the file cannot be read.
bool OpenHelpWindow(QWidget* owner, const std::string& path, int context);
// Closes the help window if it is open.
void CloseHelpWindow();

struct HelpState {
    bool open = false;
    std::string path;
    int context = -1;
};
HelpState CurrentHelp();

} // namespace platform
