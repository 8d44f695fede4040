#include "byte_output.h"
#include "image_writers.h"

#include <vector>

namespace djvudecode {

std::string EncodeBmp(const Raster& raster) {
    const int bits = raster.kind == PixelKind::Bilevel ? 1 : raster.kind == PixelKind::Gray ? 8 : 24;
    const std::uint32_t paletteSize = bits == 1 ? 2 : bits == 8 ? 256 : 0;
    const std::uint32_t rowSize = ((static_cast<std::uint32_t>(raster.width) * bits + 31) / 32) * 4;
    const std::uint32_t dataOffset = 14 + 40 + 4 * paletteSize;
    const std::uint32_t imageSize = rowSize * static_cast<std::uint32_t>(raster.height);
    const auto pelsPerMetre = static_cast<std::uint32_t>(raster.dpi * 10000L / 254);

    std::string out = "BM";
    PutLittle32(out, dataOffset + imageSize);
    PutLittle32(out, 0);
    PutLittle32(out, dataOffset);
    PutLittle32(out, 40);
    PutLittle32(out, static_cast<std::uint32_t>(raster.width));
    PutLittle32(out, static_cast<std::uint32_t>(raster.height)); // positive: rows bottom up
    PutLittle16(out, 1);
    PutLittle16(out, static_cast<std::uint32_t>(bits));
    PutLittle32(out, 0); // no compression
    PutLittle32(out, imageSize);
    PutLittle32(out, pelsPerMetre);
    PutLittle32(out, pelsPerMetre);
    PutLittle32(out, paletteSize);
    PutLittle32(out, 0);
    // Gray levels; for 1 bit, index 0 black and 1 white.
    for (std::uint32_t i = 0; i < paletteSize; ++i) {
        const std::uint32_t level = paletteSize == 2 ? i * 255 : i;
        PutLittle32(out, level | level << 8 | level << 16);
    }

    out.reserve(out.size() + imageSize);
    std::vector<std::uint8_t> row(rowSize);
    for (int y = raster.height - 1; y >= 0; --y) {
        std::fill(row.begin(), row.end(), 0);
        const std::uint8_t* in = raster.Row(y);
        if (bits == 1) { // palette index 1 is white
            for (std::size_t i = 0; i < raster.RowSize(); ++i) row[i] = static_cast<std::uint8_t>(~in[i]);
        } else if (bits == 8) {
            std::copy(in, in + raster.width, row.begin());
        } else {
            for (int x = 0; x < raster.width; ++x) {
                row[3 * x] = in[3 * x + 2];
                row[3 * x + 1] = in[3 * x + 1];
                row[3 * x + 2] = in[3 * x];
            }
        }
        out.append(reinterpret_cast<const char*>(row.data()), row.size());
    }
    return out;
}

} // namespace djvudecode
