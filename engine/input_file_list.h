// The ordered list of work files of one conversion run, built from the input
// specification: a single path, a wildcard (sorted by path without regard to
// case, cut to a file range) or "@" and a list file.
#pragma once

#include <string>
#include <vector>

namespace engine {

class InputFileList {
  public:
    // firstPosition and lastPosition are 1-based positions in the sorted wildcard
    // listing; 0 means no limit.
    InputFileList(const std::string& specification, int firstPosition, int lastPosition);
    // The given paths in their order.
    explicit InputFileList(const std::vector<std::string>& paths);

    bool Ok() const { return ok_; }
    int Count() const { return static_cast<int>(files_.size()); }
    // Copies the path at the cursor into `path` and advances; false at the end.
    bool Next(std::string& path);

  private:
    void ReadListFile(const std::string& listPath);
    void ReadWildcard(const std::string& specification, int firstPosition, int lastPosition);

    std::vector<std::string> files_;
    std::size_t cursor_ = 0; // the next path to give
    bool ok_ = true;
};

// The folder part of a path, up to and including its last "/"; empty when it has none.
std::string BaseFolderOf(const std::string& path);

} // namespace engine
