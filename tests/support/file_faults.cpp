/*
 * Implements the fault helpers with Linux calls. A full disk is a lowered soft RLIMIT_FSIZE with
 * SIGXFSZ ignored, both inherited by child processes. Read-only means clearing the write bits, or
 * for root setting the immutable attribute through the file-flags ioctl. Work files are found by a
 * directory scan for names carrying this process id. FileSizeLimit saves the old limit and handler
 * in its constructor and puts them back in its destructor.
 */
#include "tests/support/file_faults.h"

#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {
namespace {

bool SetImmutable(const std::string& path, bool on) {
    // A read-only open also works on folders, and the ioctl needs only a descriptor.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    // The flags are read first so that only the immutable bit changes and the others are written
    // back as they were.
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

} // namespace

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the process;
    // an ignored signal stays ignored across exec in the tools started.
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit = saved_;
    // Only the soft limit is lowered; the hard limit stays, so the destructor can raise the soft
    // limit back.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, savedHandler_);
}

bool MakeReadOnly(const std::string& path) {
    // Root ignores permission bits, so for root only the immutable attribute stops writes.
    if (::geteuid() == 0) return SetImmutable(path, true);
    struct stat info;
    // Clears the owner, group and other write bits (0222) and keeps every other mode bit.
    return ::stat(path.c_str(), &info) == 0 && ::chmod(path.c_str(), info.st_mode & ~0222) == 0;
}

void UndoReadOnly(const std::string& path) {
    if (::geteuid() == 0) {
        SetImmutable(path, false);
        return;
    }
    struct stat info;
    // Only the owner write bit (0200) comes back; group or other write bits cleared by
    // MakeReadOnly stay off.
    if (::stat(path.c_str(), &info) == 0) ::chmod(path.c_str(), info.st_mode | 0200);
}

std::vector<std::string> WorkFilesIn(const std::string& folder) {
    std::vector<std::string> names;
    DIR* list = ::opendir(folder.c_str());
    if (!list) return names;
    // For pid 1234 the prefix is ".lvt1234-"; the trailing dash keeps pid 12 from matching that
    // name.
    const std::string ours = ".lvt" + std::to_string(::getpid()) + "-";
    while (dirent* entry = ::readdir(list))
        if (std::string(entry->d_name).starts_with(ours)) names.emplace_back(entry->d_name);
    ::closedir(list);
    return names;
}

} // namespace testsupport
