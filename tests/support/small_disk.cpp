/*
 * Mounts a size-limited tmpfs over a folder with the mount and umount commands, and fills it to
 * the last byte.
 */
#include "tests/support/small_disk.h"

#include "tests/support/run_command.h"

#include <cstdio>
#include <filesystem>
#include <vector>

namespace testsupport {

SmallDisk::SmallDisk(const std::string& folder, const std::string& size) : folder_(folder) {
    std::filesystem::create_directories(folder);
    // Any mount failure just leaves mounted_ false, so the folder stays an ordinary one.
    mounted_ = RunCommand({"mount", "-t", "tmpfs", "-o", "size=" + size, "tmpfs", folder}).exitCode == 0;
}

SmallDisk::~SmallDisk() {
    if (mounted_) RunCommand({"umount", folder_});
}

void SmallDisk::Fill(const std::string& name) const {
    std::FILE* file = std::fopen((folder_ + "/" + name).c_str(), "wb");
    if (!file) return;
    const std::vector<char> block(4096, 'x');
    // Flushing after each block makes a full disk show up as a failed call here rather than at
    // fclose.
    while (std::fwrite(block.data(), 1, block.size(), file) == block.size() && std::fflush(file) == 0) {
    }
    // The last bytes a block could not take.
    while (std::fputc('x', file) != EOF && std::fflush(file) == 0) {
    }
    std::fclose(file);
}

} // namespace testsupport
