/*
 * Lists a folder tree breadth first: Walk scans the root, and Scan appends each subfolder it meets
 * to queue_, which Walk then drains in order. All entries of one level are therefore reported
 * before any deeper ones, each folder's entries in sorted order.
 */
#include "gui/directory_walker.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace gui {

DirectoryWalker::DirectoryWalker(const std::string& root) : root_(root) {
    if (root_.empty() || root_.back() != '/') root_ += '/';
}

void DirectoryWalker::OnFile(const std::string&, const std::string&, const std::string&, void*) {}

void DirectoryWalker::OnFolder(const std::string&, const std::string&, const std::string&, void*) {}

void DirectoryWalker::Walk(void* user) {
    queue_.clear();
    Scan(root_, user);
    while (!queue_.empty()) {
        std::string next = std::move(queue_.front());
        queue_.pop_front();
        Scan(std::move(next), user);
    }
}

void DirectoryWalker::Scan(std::string folder, void* user) {
    // Queued paths have no trailing slash, so "/a/b" becomes "/a/b/" before names are joined to
    // it.
    if (folder.empty() || folder.back() != '/') folder += '/';
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return; // a folder that cannot be listed is skipped
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
    ::closedir(dir);
    std::sort(names.begin(), names.end()); // byte order, so walks repeat exactly
    for (const std::string& name : names) {
        const std::string path = folder + name;
        struct stat st {};
        // stat follows links, so a link to a folder counts as a folder and goes to OnFolder; lstat
        // then tells it apart so that it is not queued.
        if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            struct stat link {};
            const bool isLink = ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
            // "." and ".." begin with a dot, so they are reported but never queued.
            if (name[0] != '.' && !isLink) queue_.push_back(path);
            OnFolder(path, folder, name, user);
        } else {
            OnFile(path, folder, name, user);
        }
    }
}

} // namespace gui
