/*
 * Reports 1 only when the path names an existing folder that the process may search, else 0.
 */
#include "gui/enter_folder.h"

#include <sys/stat.h>
#include <unistd.h>

namespace gui {

int EnterFolder(const std::string& path) {
    if (path.empty()) return 0;
    std::string folder = path;
    // "/a/" is tested as "/a", while "/" stays whole.
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    struct stat info {};
    return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && access(folder.c_str(), X_OK) == 0 ? 1
                                                                                                          : 0;
}

} // namespace gui
