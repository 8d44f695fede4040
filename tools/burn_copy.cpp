#include "tools/burn_copy.h"

#include "tools/djvused_reason.h"
#include "tools/process_runner.h"
#include "tools/work_files.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tools {
namespace fs = std::filesystem;

namespace {

std::mutex pendingLock;
std::vector<std::string> pendingCopies;

// Writes the copy's data to the disk, so that the rename never puts an empty file
// in the book's place after a crash.
bool SyncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

} // namespace

BurnCopy::BurnCopy(const std::string& bookPath) : book_(bookPath) {
    std::error_code error;
    fs::path real = fs::canonical(bookPath, error);
    if (!error) book_ = real.string();
}

bool BurnCopy::Fail(int error) {
    reason_ = SystemReason(error);
    if (!copy_.empty()) ::unlink(copy_.c_str());
    copy_.clear();
    prepared_ = false;
    return false;
}

bool BurnCopy::Prepare() {
    struct stat book;
    if (::stat(book_.c_str(), &book) != 0 || !S_ISREG(book.st_mode)) return true;
    // A book its owner made read-only stays as it is, though a copy could replace it.
    if (::access(book_.c_str(), W_OK) != 0) return Fail(errno);
    copy_ = CreateWorkFile(FolderOf(book_));
    if (copy_.empty()) return Fail(errno);
    std::error_code error;
    if (!fs::copy_file(book_, copy_, fs::copy_options::overwrite_existing, error))
        return Fail(error.value() != 0 ? error.value() : EIO);
    // Owner first: changing it may clear the set-id bits that the mode then restores.
    if (::chown(copy_.c_str(), book.st_uid, book.st_gid) != 0 && errno != EPERM) return Fail(errno);
    if (::chmod(copy_.c_str(), book.st_mode & 07777) != 0) return Fail(errno);
    prepared_ = true;
    return true;
}

unsigned BurnCopy::OtherNames() const {
    struct stat book;
    if (::stat(book_.c_str(), &book) != 0 || !S_ISREG(book.st_mode) || book.st_nlink < 2) return 0;
    return static_cast<unsigned>(book.st_nlink - 1);
}

bool BurnCopy::Commit() {
    if (!prepared_) return true;
    if (!SyncFile(copy_) || ::rename(copy_.c_str(), book_.c_str()) != 0) return Fail(errno);
    prepared_ = false;
    copy_.clear();
    return true;
}

void BurnCopy::Discard() {
    if (!prepared_) return;
    ::unlink(copy_.c_str());
    prepared_ = false;
}

void BurnCopy::DiscardLater() {
    if (!prepared_) return;
    {
        std::lock_guard guard(pendingLock);
        pendingCopies.push_back(copy_);
    }
    prepared_ = false;
    RemoveAbandonedBurnCopies();
}

void RemoveAbandonedBurnCopies() {
    if (ReapAbandonedChildren() != 0) return;
    std::lock_guard guard(pendingLock);
    for (const auto& copy : pendingCopies) {
        std::error_code error;
        fs::remove(copy, error);
    }
    pendingCopies.clear();
}

} // namespace tools
