// Tests that a folder exists by making it the current directory.
#pragma once

#include <string>

namespace gui {

// 1 when `path` is an existing folder that is now the current directory, else
// 0. A trailing "/" is dropped unless the path is "/". Nothing restores the
// previous current directory.
int EnterFolder(const std::string& path);

} // namespace gui
