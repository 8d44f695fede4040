/*
 * Converts a chosen disk-limit entry to bytes, asks the file system for a folder's free space, and
 * decides whether that space is low enough to pause.
 */
#include "decoder/disk_space.h"

#include <cstdlib>
#include <iterator>
#include <sys/statvfs.h>

namespace decoder {

std::uint64_t DiskLimitBytes(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kDiskLimits))) index = 0;
    // strtoull stops at the blank, so "50 MB" yields 50, which is 52,428,800 bytes.
    return std::strtoull(kDiskLimits[index], nullptr, 10) * 1048576u;
}

std::optional<std::uint64_t> FreeDiskSpace(const std::string& folder) {
    struct statvfs info {};
    if (statvfs(folder.c_str(), &info) != 0) return std::nullopt;
    // The blocks available to unprivileged users, times the fragment size.
    return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
}

bool DiskLimitReached(std::uint64_t limit, std::uint64_t freeBytes) {
    // 4 GiB or more free is always enough, whatever the limit.
    constexpr std::uint64_t kFourGiB = std::uint64_t(4) << 30;
    return freeBytes < kFourGiB && limit >= freeBytes;
}

} // namespace decoder
