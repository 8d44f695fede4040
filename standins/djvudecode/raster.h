// A decoded page image in memory, rows top to bottom.
#pragma once

#include <cstdint>
#include <vector>

namespace djvudecode {

enum class PixelKind {
    Bilevel, // packed bits, most significant bit leftmost, 1 = black
    Gray,    // one byte per pixel
    Rgb,     // three bytes per pixel, red first
};

struct Raster {
    int width = 0;
    int height = 0;
    PixelKind kind = PixelKind::Gray;
    int dpi = 0; // resolution recorded in the written file
    std::vector<std::uint8_t> samples;

    int Channels() const { return kind == PixelKind::Rgb ? 3 : 1; }
    std::size_t RowSize() const {
        return kind == PixelKind::Bilevel ? (static_cast<std::size_t>(width) + 7) / 8
                                          : static_cast<std::size_t>(width) * Channels();
    }
    const std::uint8_t* Row(int y) const { return samples.data() + static_cast<std::size_t>(y) * RowSize(); }
};

// Mirrors the image left to right.
void FlipHorizontally(Raster& raster);
// Mirrors the image top to bottom.
void FlipVertically(Raster& raster);
// Makes a gray image bilevel: black where the sample is below `level`.
void Threshold(Raster& raster, int level);
// One row of a bilevel image as gray bytes: 0 for black, 255 for white.
void GrayRow(const Raster& raster, int y, std::uint8_t* out);

} // namespace djvudecode
