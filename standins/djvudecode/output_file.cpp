#include "standins/djvudecode/output_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace djvudecode {
namespace {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Join(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// The name lintava gives its own work files: a program that finds one whose
// process has ended removes it as a leftover.
std::string WorkName(const std::string& suffix) {
    return ".lvt" + std::to_string(getpid()) + "-" + suffix;
}

mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

OutputFile::~OutputFile() {
    Discard();
}

void OutputFile::Discard() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!temp_.empty()) unlink(temp_.c_str());
    temp_.clear();
}

// lintava's decoder page tells write failures from decoding failures by this beginning.
std::string OutputFile::WriteError(int code) const {
    return "cannot write " + path_ + ": " + (code ? std::strerror(code) : "write error");
}

bool OutputFile::Open(const std::string& path, std::string& error) {
    path_ = target_ = path;
    struct stat existing {};
    const bool exists = stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        error = WriteError(EISDIR);
        return false;
    }
    if (exists && !S_ISREG(existing.st_mode)) {
        inPlace_ = true;
        file_ = std::fopen(path.c_str(), "wb");
        if (!file_) error = WriteError(errno);
        return file_ != nullptr;
    }
    struct stat link {};
    if (exists && lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char resolved[PATH_MAX];
        if (!realpath(path.c_str(), resolved)) {
            error = WriteError(errno);
            return false;
        }
        target_ = resolved;
    }
    folder_ = FolderOf(target_);
    keepMode_ = exists;
    mode_ = existing.st_mode & 07777;
    owner_ = existing.st_uid;
    group_ = existing.st_gid;

    int fd = -1;
#ifdef O_TMPFILE
    fd = open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    unnamed_ = fd >= 0;
    // Older or foreign file systems have no unnamed files; a named one serves.
    if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        error = WriteError(errno);
        return false;
    }
#endif
    if (fd < 0) {
        std::string name = Join(folder_, WorkName("XXXXXX"));
        fd = mkstemp(name.data());
        if (fd < 0) {
            error = WriteError(errno);
            return false;
        }
        temp_ = name;
    }
    if (fchmod(fd, keepMode_ ? mode_ : NewFileMode()) != 0 && !keepMode_) {
        error = WriteError(errno);
        close(fd);
        return false;
    }
    // The owner and group stay where the system permits; else the image belongs to whoever decodes.
    [[maybe_unused]] const bool ownerKept = keepMode_ && fchown(fd, owner_, group_) == 0;
    file_ = fdopen(fd, "wb");
    if (!file_) {
        error = WriteError(errno);
        close(fd);
        return false;
    }
    return true;
}

bool OutputFile::Commit(std::string& error) {
    errno = 0;
    bool written = std::fflush(file_) == 0 && !std::ferror(file_);
    if (written && !inPlace_) written = fsync(fileno(file_)) == 0;
    int code = errno;
#ifdef O_TMPFILE
    if (written && unnamed_) {
        // The unnamed file gets a short name of its own, then the rename puts it in place.
        const std::string proc = "/proc/self/fd/" + std::to_string(fileno(file_));
        for (int attempt = 0; written && temp_.empty(); ++attempt) {
            char suffix[16];
            std::snprintf(suffix, sizeof suffix, "%06d", attempt);
            std::string name = Join(folder_, WorkName(suffix));
            if (linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
                temp_ = name;
            else if (errno != EEXIST || attempt >= 100)
                written = false, code = errno;
        }
    }
#endif
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (written && closed != 0) written = false, code = errno;
    if (written && !inPlace_ && rename(temp_.c_str(), target_.c_str()) != 0) written = false, code = errno;
    if (!written) {
        error = WriteError(code);
        Discard();
        return false;
    }
    temp_.clear();
    return true;
}

} // namespace djvudecode
