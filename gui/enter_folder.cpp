#include "enter_folder.h"

#include <unistd.h>

namespace gui {

int EnterFolder(const std::string& path) {
    if (path.empty()) return 0;
    std::string folder = path;
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return ::chdir(folder.c_str()) == 0 ? 1 : 0;
}

} // namespace gui
