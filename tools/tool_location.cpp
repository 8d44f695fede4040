/*
 * Finds where outside programs live. The running executable's folder is read from /proc/self/exe.
 * For djvused, that folder is tried first, then each absolute PATH entry in order, and the
 * program's folder is the fallback. Folders carry a trailing slash, so a program name can be
 * appended directly.
 */
#include "tools/tool_location.h"

#include <cstdlib>
#include <string_view>
#include <unistd.h>

namespace tools {
namespace {

bool IsExecutableFile(const std::string& path) {
    return access(path.c_str(), X_OK) == 0;
}

std::string WithSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

} // namespace

std::string ProgramDirectory() {
    std::string path(4096, '\0');
    // readlink adds no terminator. A length equal to the buffer size may mean the path was cut, so
    // that case falls back to "./" like a failure does.
    ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return "./";
    path.resize(static_cast<std::size_t>(length));
    // The folder keeps its last slash: /usr/local/bin/tool gives /usr/local/bin/.
    return path.substr(0, path.rfind('/') + 1);
}

std::string DjvusedDirectory() {
    std::string own = ProgramDirectory();
    if (IsExecutableFile(own + kDjvusedProgram)) return own;
    const char* searchPath = std::getenv("PATH");
    std::string_view rest = searchPath ? searchPath : "";
    while (!rest.empty()) {
        std::size_t colon = rest.find(':');
        std::string_view folder = rest.substr(0, colon);
        // The string is split at each colon. "/usr/bin::/bin" yields /usr/bin, then an empty entry
        // that is skipped, then /bin. The last entry ends the loop by leaving rest empty.
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        // Only absolute entries: a relative one would depend on the current folder.
        if (folder.empty() || folder.front() != '/') continue;
        std::string candidate = WithSlash(std::string(folder));
        if (IsExecutableFile(candidate + kDjvusedProgram)) return candidate;
    }
    return own;
}

} // namespace tools
