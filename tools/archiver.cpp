/*
 * Turns a configured archiver path and archive extension into a decision on whether compression is
 * possible, a program folder and file name to start, and the archiver's argument list.
 * CompressionAvailable relies on LocateArchiver to resolve a bare name, and ArchiverArguments
 * relies on ArchiveBaseName to name the archive after the HTML file.
 */
#include "tools/archiver.h"

#include "tools/tool_location.h"

#include <sys/stat.h>

namespace tools {

ProgramLocation LocateArchiver(const std::string& archiverPath) {
    std::size_t slash = archiverPath.rfind('/');
    // A bare name is looked up in the program's own folder. "/opt/x/zip" splits into "/opt/x/" and
    // "zip".
    if (slash == std::string::npos) return {ProgramDirectory(), archiverPath};
    return {archiverPath.substr(0, slash + 1), archiverPath.substr(slash + 1)};
}

bool CompressionAvailable(const std::string& archiverPath, const std::string& extension) {
    if (archiverPath.empty() || extension.empty()) return false;
    ProgramLocation location = LocateArchiver(archiverPath);
    struct stat info {};
    return !location.file.empty() && stat((location.directory + location.file).c_str(), &info) == 0 &&
           !S_ISDIR(info.st_mode);
}

std::string ArchiveBaseName(const std::string& htmlPath) {
    static constexpr char kEnding[] = ".html";
    constexpr std::size_t length = sizeof kEnding - 1;
    // A path of five characters or fewer cannot carry the ending as well as a name, so ".html"
    // itself comes back unchanged.
    if (htmlPath.size() <= length) return htmlPath;
    const std::size_t start = htmlPath.size() - length;
    for (std::size_t i = 0; i < length; ++i) {
        char c = htmlPath[start + i];
        // Lower-casing only A to Z lets "Book.HTML" shorten to "Book" too.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kEnding[i]) return htmlPath;
    }
    return htmlPath.substr(0, start);
}

std::vector<std::string> ArchiverArguments(const std::string& htmlPath, const std::string& extension) {
    return {"-a", ArchiveBaseName(htmlPath) + "." + extension, htmlPath};
}

std::string StoredExtension(const std::string& typed) {
    return !typed.empty() && typed.front() == '.' ? typed.substr(1) : typed;
}

} // namespace tools
