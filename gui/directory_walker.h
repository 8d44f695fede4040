// Walks a folder tree breadth first: every entry of a folder, then its
// subfolders in the order found. Subclasses override the two callbacks.
#pragma once

#include <deque>
#include <string>

namespace gui {

class DirectoryWalker {
  public:
    explicit DirectoryWalker(const std::string& root); // a "/" is added when missing
    virtual ~DirectoryWalker() = default;

    void Walk(void* user);

    // `path` is the full path, `folder` the folder with its trailing "/".
    virtual void OnFile(const std::string& path, const std::string& folder, const std::string& name,
                        void* user);
    // Called for every folder entry, "." and ".." included. Folders whose
    // names begin with "." are reported but not entered, nor are links to
    // folders (a link could lead back up the tree and never end).
    virtual void OnFolder(const std::string& path, const std::string& folder, const std::string& name,
                          void* user);

    const std::string& Root() const { return root_; }

  private:
    void Scan(std::string folder, void* user);
    std::string root_;
    std::deque<std::string> queue_;
};

} // namespace gui
