// A folder on a small file system of its own (tmpfs), to show what a run does
// when the disk is full. Mounting needs the right to mount; where it is missing
// the folder is an ordinary one and Mounted() is false (tests then skip).
#pragma once

#include <string>

namespace testsupport {

class SmallDisk {
  public:
    // Makes `folder` and mounts a file system of `size` (as mount's "size=", e.g. "64k") on it.
    SmallDisk(const std::string& folder, const std::string& size);
    ~SmallDisk(); // unmounts
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    // Writes a file named `name` until the disk is full.
    void Fill(const std::string& name) const;

  private:
    std::string folder_;
    bool mounted_ = false;
};

} // namespace testsupport
