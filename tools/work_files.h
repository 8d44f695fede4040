// Files a run writes before they take their final name (working copies of books,
// scripts, text files being written). Each gets a name of its own, short enough
// to fit beside any file name, that carries the id of the process that made it:
// two runs never share one, and what a crashed run left behind can be told from
// the files of a run still going on.
#pragma once

#include <string>

namespace tools {

// Creates an empty file (mode 0666 less the umask) with a new name in `folder` ending in
// `suffix`, e.g. "folder/.lvt1234-Ab3dEf.txt". Returns its path, or "" with errno
// set when it cannot be created. Leftovers of ended processes in that folder are
// removed first (the first time this process makes a file there).
std::string CreateWorkFile(const std::string& folder, const std::string& suffix = "");

// A work file that takes its final name only when it is complete: it is removed
// unless Commit renamed it.
class WorkFile {
  public:
    // Creates it (see CreateWorkFile); Path() is "" when that failed.
    WorkFile(const std::string& folder, const std::string& suffix);
    ~WorkFile();
    WorkFile(const WorkFile&) = delete;
    WorkFile& operator=(const WorkFile&) = delete;

    const std::string& Path() const { return path_; }
    // Renames it over `finalPath` in one step; false (errno set) when that fails.
    bool Commit(const std::string& finalPath);

  private:
    std::string path_;
};

// Removes the work files in `folder` whose process no longer runs.
void RemoveLeftoverWorkFiles(const std::string& folder);

// The system's temporary folder ($TMPDIR, else /tmp), without a trailing "/".
std::string TemporaryFolder();

// The folder part of a path ("." when it has none), without a trailing "/".
std::string FolderOf(const std::string& path);

} // namespace tools
