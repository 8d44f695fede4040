// Faults of the file system made on purpose, for the tests of runs that must
// fail visibly and leave every file as it was: a full disk (a file-size limit on
// this process and the tools it starts), a file or folder that may not be
// written (also for root), and the work files a run must not leave behind.
#pragma once

#include <string>
#include <sys/resource.h>
#include <utility>
#include <vector>

namespace testsupport {

// While it lives, no file of this process or its children grows beyond `bytes`:
// writes fail with EFBIG as on a full disk (the signal that would end the
// process is ignored).
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*savedHandler_)(int) = nullptr;
};

// Makes a file or folder impossible to change: without write permission, or for
// root (who writes anyway) immutable. False when the file system cannot.
bool MakeReadOnly(const std::string& path);
void UndoReadOnly(const std::string& path);

// Read-only while it lives (see MakeReadOnly); `made` tells whether it could be.
struct ReadOnly {
    explicit ReadOnly(std::string path) : path(std::move(path)), made(MakeReadOnly(this->path)) {}
    ~ReadOnly() {
        if (made) UndoReadOnly(path);
    }
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;
    std::string path;
    bool made;
};

// The names of this process's work files (".lvt<pid>-...") in a folder.
std::vector<std::string> WorkFilesIn(const std::string& folder);

} // namespace testsupport
