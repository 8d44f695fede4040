// Drives dialogs in tests through real Qt input events (offscreen works):
// clicks, keys and typing reach the control with that id; drops arrive as the
// drag-enter and drop events a file manager would send.
#pragma once

#include "gui/platform/dialog.h"

#include <QPoint>

#include <string>
#include <vector>

namespace platform::testing {

// Left click at the centre of control `id` (it must be visible).
void Click(Dialog& d, int id);
// A key press and release on control `id`, or on the dialog window when id is 0.
void Key(Dialog& d, int id, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Types `text` into control `id` key by key.
void Type(Dialog& d, int id, const std::string& text);
// Drops local files on the window of `d` (at its centre).
void Drop(Dialog& d, const std::vector<std::string>& paths);
// Mouse move, press and release on a widget at `pos` (widget coordinates).
void MouseMove(QWidget* w, QPoint pos);
void MousePress(QWidget* w, QPoint pos);
void MouseRelease(QWidget* w, QPoint pos);
// Processes pending events, including deferred deletes.
void Settle();

} // namespace platform::testing
