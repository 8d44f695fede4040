// Small path helpers shared by the pages.
#pragma once

#include <string>

namespace modes {

// The folder of `path` with a trailing "/" ("" when the path names no folder).
std::string FolderWithSlash(const std::string& path);
// True when `path` ends in ".djvu" or ".djv", in any letter case.
bool IsDjvuName(const std::string& path);
// True when `path` names an existing file or folder.
bool PathExists(const std::string& path);
// True when `path` names an existing folder.
bool IsFolder(const std::string& path);

} // namespace modes
