/*
 * Creates work files named .lvt<pid>-XXXXXX<suffix> in a target folder. WorkFile either renames
 * its file into place in Commit or unlinks it in its destructor. Files whose owning process no
 * longer runs are removed, once per folder per process, on the first CreateWorkFile there. Because
 * the owner's pid is read back from the name, the layout built in CreateWorkFile and the parsing
 * in OwnerOf must stay in step.
 */
#include "tools/work_files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <mutex>
#include <set>
#include <signal.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tools {
namespace {

constexpr std::string_view kPrefix = ".lvt";

// The process id in a work file's name, or 0 when the name is none of ours.
pid_t OwnerOf(std::string_view name) {
    if (!name.starts_with(kPrefix)) return 0;
    name.remove_prefix(kPrefix.size());
    long pid = 0;
    std::size_t i = 0;
    // At most ten digits are read. For ".lvt1234-ab12cd.tmp" the digits give 1234, then the '-'
    // and at least six more characters pass the check below.
    for (; i < name.size() && i < 10 && name[i] >= '0' && name[i] <= '9'; ++i)
        pid = pid * 10 + (name[i] - '0');
    // The pid is followed by "-" and six characters of mkstemp.
    if (i == 0 || i + 7 > name.size() || name[i] != '-' || pid <= 0 || pid > 0x7fffffff) return 0;
    return static_cast<pid_t>(pid);
}

// The process's file-creation mask, read without changing it.
mode_t CreationMask() {
    // The mask is read from the Umask line, because umask() can only report the mask by replacing
    // it. Without that line, 022 is assumed.
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found) return static_cast<mode_t>(mask);
    }
    return 022;
}

bool Running(pid_t pid) {
    // Signal 0 only checks that the process exists. EPERM means it exists under another user, so
    // it counts as running and its files stay.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

// Folders already cleared of leftovers by this process: once is enough, as this
// process's own files are never leftovers.
bool FirstVisit(const std::string& folder) {
    static std::mutex lock;
    static std::set<std::string> visited;
    std::lock_guard guard(lock);
    return visited.insert(folder).second;
}

} // namespace

std::string CreateWorkFile(const std::string& folder, const std::string& suffix) {
    if (FirstVisit(folder)) RemoveLeftoverWorkFiles(folder);
    std::string path = folder.empty() ? std::string(".") : folder;
    if (path.back() != '/') path += '/';
    path += std::string(kPrefix) + std::to_string(::getpid()) + "-XXXXXX" + suffix;
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    // mkstemps replaces the six X's, leaves the suffix of the given length untouched and creates
    // the file exclusively. On failure no path is returned.
    const int fd = ::mkstemps(name.data(), static_cast<int>(suffix.size()));
    if (fd < 0) return {};
    // It becomes an output file: it gets the mode a new file gets, not mkstemp's 0600.
    ::fchmod(fd, 0666 & ~CreationMask());
    ::close(fd);
    return std::string(name.data());
}

WorkFile::WorkFile(const std::string& folder, const std::string& suffix)
    : path_(CreateWorkFile(folder, suffix)) {}

WorkFile::~WorkFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
}

bool WorkFile::Commit(const std::string& finalPath) {
    // rename replaces finalPath in one step within a file system. Clearing path_ afterwards keeps
    // the destructor from unlinking the committed file.
    if (path_.empty() || ::rename(path_.c_str(), finalPath.c_str()) != 0) return false;
    path_.clear();
    return true;
}

void RemoveLeftoverWorkFiles(const std::string& folder) {
    const std::string base = folder.empty() ? std::string(".") : folder;
    DIR* list = ::opendir(base.c_str());
    if (!list) return;
    std::vector<std::string> gone;
    while (dirent* entry = ::readdir(list)) {
        // Files of this process and of live processes are kept. Names are only collected here, and
        // unlinking waits until the listing is closed.
        const pid_t owner = OwnerOf(entry->d_name);
        if (owner != 0 && owner != ::getpid() && !Running(owner)) gone.emplace_back(entry->d_name);
    }
    ::closedir(list);
    // errno is restored after the unlinks, so a failed unlink does not change what the caller
    // sees.
    const int saved = errno;
    for (const std::string& name : gone) {
        const std::string path = base + (base.back() == '/' ? "" : "/") + name;
        struct stat info;
        // lstat does not follow links, so only regular files are removed, never a link or a folder
        // with a matching name.
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(path.c_str());
    }
    errno = saved;
}

std::string TemporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // A bare name lies in the current folder, and a path like "/file" lies in the root.
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

} // namespace tools
