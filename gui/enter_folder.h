// Tests whether a folder exists and may be entered, without entering it.
#pragma once

#include <string>

namespace gui {

// 1 when `path` is an existing folder the user may enter, else 0. A trailing "/"
// is dropped unless the path is "/". The process's working folder is not changed.
int EnterFolder(const std::string& path);

} // namespace gui
