/*
 * Path tests for the pages. The folder part is cut at the last "/", the DjVu ending is matched
 * without regard to case, and existence is checked through stat, so an empty path always yields
 * false.
 */
#include "modes/path_names.h"

#include "engine/ascii_case.h"

#include <string_view>

#include <sys/stat.h>

namespace modes {

std::string FolderWithSlash(const std::string& path) {
    // "/a/b.txt" gives "/a/", and "b.txt" gives "".
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool IsDjvuName(const std::string& path) {
    auto endsWith = [&](std::string_view tail) {
        return path.size() >= tail.size() &&
               engine::StartsWithIgnoringCase(std::string_view(path).substr(path.size() - tail.size()), tail);
    };
    return endsWith(".djvu") || endsWith(".djv");
}

bool PathExists(const std::string& path) {
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

bool IsFolder(const std::string& path) {
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace modes
