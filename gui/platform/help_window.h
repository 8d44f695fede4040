// The help window: shows an HTML help file and jumps to a numbered topic.
// Topic 0 is the contents; topics 1 and up are the anchors <a name="N">.
// It is a window of its owner that stays usable while the owner runs modal,
// opens wholly on the screen, beside the owner where there is room, and
// closes with its close button or Escape.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

#include <string>

class QWidget;

namespace platform {

// Shows `path` at `context` with the caption `title`; false (and nothing
// shown) when the file cannot be read.
bool OpenHelpWindow(QWidget* owner, const std::string& path, int context, const std::string& title);
// Closes the help window if it is open.
void CloseHelpWindow();
// Gives an open help window a new caption (after a change of language).
void RetitleHelpWindow(const std::string& title);
// The open help window, or null.
QWidget* HelpWindowWidget();

struct HelpState {
    bool open = false;
    std::string path;
    int context = -1;
};
HelpState CurrentHelp();

// Where a window of outer size `size` (its client size plus `decoration`)
// goes beside `owner` (an outer rectangle): right of it, else left of it,
// else as far right as the screen allows, overlapping it; always wholly inside
// `screen`, shrunk when the screen is smaller. Returns the client rectangle.
QRect PlaceBeside(const QRect& owner, QSize size, const QMargins& decoration, const QRect& screen);

} // namespace platform
