// Sorts a list box by item text.
#pragma once

namespace platform {
class Dialog;
}

namespace gui {

// Orders the items of list `id` by text, byte by byte (upper case before lower
// case); of items with equal texts only the first stays, with its data.
void SortListBox(platform::Dialog& dialog, int id);

} // namespace gui
