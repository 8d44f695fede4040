#include "raster.h"

#include <algorithm>
#include <cstring>

namespace djvudecode {

void FlipHorizontally(Raster& raster) {
    const int channels = raster.Channels();
    for (int y = 0; y < raster.height; ++y) {
        std::uint8_t* row = raster.samples.data() + static_cast<std::size_t>(y) * raster.RowSize();
        for (int left = 0, right = raster.width - 1; left < right; ++left, --right)
            std::swap_ranges(row + left * channels, row + (left + 1) * channels, row + right * channels);
    }
}

void FlipVertically(Raster& raster) {
    const std::size_t size = raster.RowSize();
    for (int top = 0, bottom = raster.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(raster.samples.begin() + top * size, raster.samples.begin() + (top + 1) * size,
                         raster.samples.begin() + bottom * size);
}

void Threshold(Raster& raster, int level) {
    for (auto& sample : raster.samples) sample = sample < level ? 0 : 255;
    raster.kind = PixelKind::Bilevel;
}

void PackBlackBits(const Raster& raster, int y, std::uint8_t* out) {
    const std::uint8_t* row = raster.Row(y);
    std::memset(out, 0, (static_cast<std::size_t>(raster.width) + 7) / 8);
    for (int x = 0; x < raster.width; ++x)
        if (row[x] < 128) out[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
}

} // namespace djvudecode
