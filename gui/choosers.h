// The file choosers and the folder browser as the pages call them. Titles are
// string ids (LangText). Filters are display text and pattern pairs.
#pragma once

#include "gui/platform/prompter.h"

#include <string>
#include <vector>

namespace gui {

using platform::FileFilter;

// One existing file; result is emptied first. 1 when chosen, else 0.
int ChooseOpenFile(platform::Dialog* owner, int titleId, const std::string& initialFolder,
                   std::string& result, const std::vector<FileFilter>& filters);
// Several files in one folder. The result has the system's form: one chosen
// file gives its full path; several give the folder, then each name, each
// followed by a '\0', and a final '\0'. 0 when cancelled or when the result
// would not fit in `resultSize` bytes (the result is then empty).
int ChooseOpenFiles(platform::Dialog* owner, int titleId, const std::string& initialFolder,
                    std::string& result, const std::vector<FileFilter>& filters, std::size_t resultSize);
// Splits a ChooseOpenFiles result into full paths.
std::vector<std::string> SplitMultipleSelection(const std::string& result);
// A file to write; `file` holds the proposed name and receives the chosen path.
int ChooseSaveFile(platform::Dialog* owner, int titleId, const std::string& initialFolder, std::string& file,
                   const std::vector<FileFilter>& filters, const std::string& defaultExtension);
// A folder; an empty initial folder preselects nothing. 1 when chosen.
int BrowseForFolder(platform::Dialog* owner, const std::string& initialFolder, std::string& result);

} // namespace gui
