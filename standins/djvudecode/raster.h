// A decoded page image in memory, one byte per sample, rows top to bottom.
#pragma once

#include <cstdint>
#include <vector>

namespace djvudecode {

enum class PixelKind {
    Bilevel, // one sample per pixel: 0 black, 255 white (packed only when written)
    Gray,    // one sample per pixel
    Rgb,     // three samples per pixel, red first
};

struct Raster {
    int width = 0;
    int height = 0;
    PixelKind kind = PixelKind::Gray;
    int dpi = 0; // resolution recorded in the written file
    std::vector<std::uint8_t> samples;

    int Channels() const { return kind == PixelKind::Rgb ? 3 : 1; }
    std::size_t RowSize() const { return static_cast<std::size_t>(width) * Channels(); }
    const std::uint8_t* Row(int y) const { return samples.data() + static_cast<std::size_t>(y) * RowSize(); }
};

// Mirrors the image left to right.
void FlipHorizontally(Raster& raster);
// Mirrors the image top to bottom.
void FlipVertically(Raster& raster);
// Makes a one-sample image black where the sample is below `level`, else white.
void Threshold(Raster& raster, int level);
// One row of a bilevel image packed most significant bit first, 1 = black.
void PackBlackBits(const Raster& raster, int y, std::uint8_t* out);

} // namespace djvudecode
