/*
 * Holds in-place transforms of a Raster: mirroring either way, thresholding gray samples to packed
 * bits, and expanding a bilevel row to gray bytes. Bilevel rows are handled bit by bit, since each
 * pixel is one bit of a byte, most significant first.
 */
#include "raster.h"

#include <algorithm>

namespace djvudecode {
namespace {

// Example: x = 10 reads byte 1, bit 5 counted from the least significant (7 - 10 % 8).
bool BitSet(const std::uint8_t* row, int x) {
    return (row[x / 8] >> (7 - x % 8)) & 1;
}

} // namespace

void FlipHorizontally(Raster& raster) {
    if (raster.kind == PixelKind::Bilevel) {
        // A bilevel row is rebuilt in a zeroed scratch row because bits cannot be swapped in
        // place. Padding bits past the width stay 0.
        std::vector<std::uint8_t> mirrored(raster.RowSize());
        for (int y = 0; y < raster.height; ++y) {
            std::uint8_t* row = raster.samples.data() + static_cast<std::size_t>(y) * raster.RowSize();
            std::fill(mirrored.begin(), mirrored.end(), 0);
            for (int x = 0; x < raster.width; ++x)
                if (BitSet(row, raster.width - 1 - x))
                    mirrored[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            std::copy(mirrored.begin(), mirrored.end(), row);
        }
        return;
    }
    const int channels = raster.Channels();
    for (int y = 0; y < raster.height; ++y) {
        std::uint8_t* row = raster.samples.data() + static_cast<std::size_t>(y) * raster.RowSize();
        // This swaps whole pixels, channels bytes each, from both ends. The middle pixel of an odd
        // width stays where it is.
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
    // One byte is read per pixel. The packed result then replaces the raster, keeping its width,
    // height and dpi.
    Raster bilevel{raster.width, raster.height, PixelKind::Bilevel, raster.dpi, {}};
    bilevel.samples.assign(bilevel.RowSize() * raster.height, 0);
    for (int y = 0; y < raster.height; ++y) {
        const std::uint8_t* in = raster.Row(y);
        std::uint8_t* out = bilevel.samples.data() + static_cast<std::size_t>(y) * bilevel.RowSize();
        for (int x = 0; x < raster.width; ++x)
            if (in[x] < level) out[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    raster = std::move(bilevel);
}

void GrayRow(const Raster& raster, int y, std::uint8_t* out) {
    const std::uint8_t* row = raster.Row(y);
    for (int x = 0; x < raster.width; ++x) out[x] = BitSet(row, x) ? 0 : 255;
}

} // namespace djvudecode
