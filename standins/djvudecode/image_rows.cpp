/*
 * Row helpers for bilevel, gray and RGB images: conversions between packed bits and gray bytes,
 * left-to-right mirroring, and the constant row that BlankRows returns. Packed rows keep the
 * leftmost pixel in the highest bit of each byte.
 */
#include "standins/djvudecode/image_rows.h"

#include <algorithm>
#include <vector>

namespace djvudecode {
namespace {

bool BitSet(const std::uint8_t* row, int x) {
    // Pixel 10 is bit 7 - 2 = 5 of byte 1.
    return (row[x / 8] >> (7 - x % 8)) & 1;
}

} // namespace

// White is no bit set in a bilevel row and the highest sample elsewhere.
BlankRows::BlankRows(const ImageShape& shape)
    : RowSource(shape), row_(shape.RowSize(), shape.kind == PixelKind::Bilevel ? 0 : 255) {}

void GrayRow(const std::uint8_t* bits, int width, std::uint8_t* out) {
    for (int x = 0; x < width; ++x) out[x] = BitSet(bits, x) ? 0 : 255;
}

void ThresholdRow(const std::uint8_t* gray, int width, int level, std::uint8_t* bits) {
    // Only black bits are ORed in, so the whole packed row is cleared first; with level 128, a
    // sample of 127 turns black and 128 stays white.
    std::fill(bits, bits + (width + 7) / 8, 0);
    for (int x = 0; x < width; ++x)
        if (gray[x] < level) bits[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
}

void MirrorRow(const ImageShape& shape, std::uint8_t* row) {
    if (shape.kind == PixelKind::Bilevel) {
        // Bits cannot be swapped in place across byte edges, so a zeroed copy is built: with width
        // 10, pixel 0 takes bit 9 and the padding bits stay 0.
        std::vector<std::uint8_t> mirrored(shape.RowSize(), 0);
        for (int x = 0; x < shape.width; ++x)
            if (BitSet(row, shape.width - 1 - x))
                mirrored[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        std::copy(mirrored.begin(), mirrored.end(), row);
        return;
    }
    const int channels = shape.Channels();
    // Whole pixels of Channels() bytes trade places, and an odd width leaves the middle pixel
    // alone.
    for (int left = 0, right = shape.width - 1; left < right; ++left, --right)
        std::swap_ranges(row + left * channels, row + (left + 1) * channels, row + right * channels);
}

} // namespace djvudecode
