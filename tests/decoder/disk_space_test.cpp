/*
 * Checks the disk-space guard: an index picks a limit from a fixed list, and free space at or
 * below that limit pauses the run. Free space is also read from a real folder.
 */
#include "decoder/disk_space.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace decoder {
namespace {

TEST(DiskSpace, LimitsOfTheList) {
    const std::uint64_t mb = 1048576;
    const std::uint64_t expected[] = {1 * mb,   10 * mb,  20 * mb,  50 * mb,
                                      100 * mb, 150 * mb, 200 * mb, 500 * mb};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(DiskLimitBytes(i), expected[i]) << i;
    // An index outside 0 to 7 falls back to the first limit, 1 MB.
    EXPECT_EQ(DiskLimitBytes(8), mb);
    EXPECT_EQ(DiskLimitBytes(-1), mb);
}

TEST(DiskSpace, PausesWhenFreeSpaceFallsToTheLimit) {
    const std::uint64_t mb = 1048576;
    EXPECT_TRUE(DiskLimitReached(DiskLimitBytes(1), 5 * mb)); // 5 MB free, limit "10 MB"
    EXPECT_TRUE(DiskLimitReached(DiskLimitBytes(1), 10 * mb));
    // One byte above the limit no longer pauses.
    EXPECT_FALSE(DiskLimitReached(DiskLimitBytes(1), 10 * mb + 1));
    EXPECT_FALSE(DiskLimitReached(DiskLimitBytes(7), std::uint64_t(5) << 30)); // 4 GiB and more never pause
}

TEST(DiskSpace, FreeSpaceOfARealFolder) {
    testsupport::TempDir dir;
    auto free = FreeDiskSpace(dir.Path().string() + "/");
    ASSERT_TRUE(free.has_value());
    EXPECT_GT(*free, 0u);
    // A folder that does not exist gives no value.
    EXPECT_FALSE(FreeDiskSpace(dir / "missing/").has_value());
}

} // namespace
} // namespace decoder
