/*
 * Wraps the platform file and folder dialogs in calls that return 1 when something is chosen and 0
 * otherwise. A multiple choice is packed into one '\0'-separated string: the folder first, then
 * each bare name. SplitMultipleSelection turns such a string back into full paths, so the two must
 * agree on its layout.
 */
#include "gui/choosers.h"

#include "gui/language_pack.h"

namespace gui {

namespace {

platform::FileRequest Request(platform::FileMode mode, int titleId, const std::string& initialFolder,
                              const std::vector<FileFilter>& filters, const std::string& extension) {
    platform::FileRequest r;
    r.mode = mode;
    r.title = LangText(titleId);
    r.initialFolder = initialFolder;
    r.filters = filters;
    r.defaultExtension = extension;
    return r;
}

// Examples: "/a/b.txt" gives "/a", "/b.txt" gives "/", and "b.txt" gives "".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace

int ChooseOpenFile(platform::Dialog* owner, int titleId, const std::string& initialFolder,
                   std::string& result, const std::vector<FileFilter>& filters) {
    result.clear();
    const auto paths =
        platform::ChooseFiles(owner, Request(platform::FileMode::Open, titleId, initialFolder, filters, ""));
    if (paths.empty()) return 0;
    result = paths.front();
    return 1;
}

int ChooseOpenFiles(platform::Dialog* owner, int titleId, const std::string& initialFolder,
                    std::string& result, const std::vector<FileFilter>& filters, std::size_t resultSize) {
    result.clear();
    const auto paths = platform::ChooseFiles(
        owner, Request(platform::FileMode::OpenMany, titleId, initialFolder, filters, ""));
    if (paths.empty()) return 0;
    std::string text;
    if (paths.size() == 1) {
        text = paths.front();
    } else {
        const std::string folder = FolderOf(paths.front());
        text = folder + '\0';
        for (const std::string& p : paths) {
            // Every path must lie in the first path's folder, or the whole choice is refused.
            if (FolderOf(p) != folder) return 0; // one folder per choice, as the system gives
            // Drops the folder and its slash, so "/a/x.txt" becomes "x.txt". Under the root "/"
            // only the leading slash is dropped.
            text += p.substr(folder.size() == 1 ? 1 : folder.size() + 1) + '\0';
        }
    }
    // The +1 counts one more '\0' than the text holds. For example, "/a\0x\0y\0" is 7 bytes and
    // needs a resultSize of at least 8. A refusal leaves result empty, since it was cleared first.
    if (text.size() + 1 > resultSize) return 0;
    result = text;
    // The double '\0' at the end marks a multiple choice. A single path gets no separator at all.
    if (paths.size() > 1) result += '\0';
    return 1;
}

std::vector<std::string> SplitMultipleSelection(const std::string& result) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < result.size()) {
        const std::size_t end = result.find('\0', start);
        const std::string part =
            result.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // The empty part between the final two '\0' bytes ends the split.
        if (part.empty()) break;
        parts.push_back(part);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // A single part is one chosen file's full path and is returned unchanged.
    if (parts.size() <= 1) return parts;
    std::vector<std::string> paths;
    // A folder of "/" becomes empty, so "/\0x\0" gives "/x" rather than "//x".
    const std::string folder = parts.front() == "/" ? std::string() : parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) paths.push_back(folder + "/" + parts[i]);
    return paths;
}

int ChooseSaveFile(platform::Dialog* owner, int titleId, const std::string& initialFolder, std::string& file,
                   const std::vector<FileFilter>& filters, const std::string& defaultExtension) {
    platform::FileRequest r =
        Request(platform::FileMode::Save, titleId, initialFolder, filters, defaultExtension);
    r.proposedName = file;
    const auto paths = platform::ChooseFiles(owner, r);
    if (paths.empty()) return 0;
    file = paths.front();
    return 1;
}

int BrowseForFolder(platform::Dialog* owner, const std::string& initialFolder, std::string& result) {
    const std::string folder = platform::BrowseFolder(owner, initialFolder);
    if (folder.empty()) return 0;
    result = folder;
    return 1;
}

} // namespace gui
