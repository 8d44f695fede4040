// The built-in texts (resource "strings/string_table.txt"): one text per id.
#pragma once

#include <string>

namespace gui {

// The built-in text of `id`; false when the table has none.
bool LoadBuiltinString(int id, std::string& text);

} // namespace gui
