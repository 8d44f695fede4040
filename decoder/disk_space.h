// The decoding loop's guard against filling the disk: the limits the decoding
// window offers, and whether the free space of the output folder has fallen to
// the chosen one (the loop then pauses).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace decoder {

// The texts of the disk-limit list, in order; the selected index is the
// "disklimit" setting.
inline constexpr const char* kDiskLimits[] = {"1 MB",   "10 MB",  "20 MB",  "50 MB",
                                              "100 MB", "150 MB", "200 MB", "500 MB"};

// The limit in bytes: the leading number of the entry times 1,048,576 (an index
// outside the list counts as its first entry).
std::uint64_t DiskLimitBytes(int index);

// The space available to the user in the folder, or none when it cannot be queried.
std::optional<std::uint64_t> FreeDiskSpace(const std::string& folder);

// True when the run should pause: free space below 4 GiB and not above the limit.
bool DiskLimitReached(std::uint64_t limit, std::uint64_t freeBytes);

} // namespace decoder
