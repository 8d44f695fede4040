/*
 * Copies each item's text and data into a std::map, clears the list, and appends the entries back
 * in the map's key order.
 */
#include "gui/sort_list_box.h"

#include "gui/platform/dialog.h"

#include <map>

namespace gui {

void SortListBox(platform::Dialog& dialog, int id) {
    std::map<std::string, std::intptr_t> items;
    const int count = dialog.listCount(id);
    for (int i = 0; i < count; ++i) items.emplace(dialog.listText(id, i), dialog.listData(id, i));
    dialog.listClear(id);
    for (const auto& [text, data] : items) dialog.listInsert(id, -1, text, data);
}

} // namespace gui
