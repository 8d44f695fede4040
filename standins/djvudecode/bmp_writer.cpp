/*
 * Writes a RowSource as an uncompressed Windows bitmap. The 14-byte file header, the 40-byte info
 * header and any gray palette are built in a string buffer and flushed first. The rows are then
 * taken from the bottom and each is padded to a multiple of four bytes. Bilevel rows are inverted
 * to index the two-entry palette, gray rows are copied, and RGB rows are reordered.
 */
#include "standins/djvudecode/byte_output.h"
#include "standins/djvudecode/image_writers.h"

#include <algorithm>
#include <vector>

namespace djvudecode {

bool WriteBmp(RowSource& rows, std::FILE* file) {
    const ImageShape& shape = rows.Shape();
    const int bits = shape.kind == PixelKind::Bilevel ? 1 : shape.kind == PixelKind::Gray ? 8 : 24;
    const std::uint32_t paletteSize = bits == 1 ? 2 : bits == 8 ? 256 : 0;
    // Rows are padded to whole 32-bit words: a 10-pixel RGB row takes (240 + 31) / 32 = 8 words,
    // 32 bytes.
    const std::uint32_t rowSize = ((static_cast<std::uint32_t>(shape.width) * bits + 31) / 32) * 4;
    // The pixels start after both headers and 4 bytes per palette entry: 1078 for gray, 62 for
    // bilevel.
    const std::uint32_t dataOffset = 14 + 40 + 4 * paletteSize;
    const std::uint32_t imageSize = rowSize * static_cast<std::uint32_t>(shape.height);
    // Inches to metres: 300 dpi gives 3000000 / 254 = 11811 pixels per metre.
    const auto pelsPerMetre = static_cast<std::uint32_t>(shape.dpi * 10000L / 254);

    std::string out = "BM";
    PutLittle32(out, dataOffset + imageSize);
    PutLittle32(out, 0);
    PutLittle32(out, dataOffset);
    PutLittle32(out, 40);
    PutLittle32(out, static_cast<std::uint32_t>(shape.width));
    PutLittle32(out, static_cast<std::uint32_t>(shape.height)); // positive: rows bottom up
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
        // For the two-entry palette, i * 255 gives levels 0 and 255.
        const std::uint32_t level = paletteSize == 2 ? i * 255 : i;
        PutLittle32(out, level | level << 8 | level << 16);
    }
    if (!Flush(out, file)) return false;

    // This must come before the first NextRow, since a positive height stores the bottom row
    // first.
    rows.StartFromBottom();
    std::vector<std::uint8_t> row(rowSize);
    for (int y = 0; y < shape.height; ++y) {
        const std::uint8_t* in = rows.NextRow();
        if (!in) return false;
        std::fill(row.begin(), row.end(), 0);
        if (bits == 1) { // palette index 1 is white
            // Source bits use 1 for black, so each byte is inverted to index the palette.
            for (std::size_t i = 0; i < shape.RowSize(); ++i) row[i] = static_cast<std::uint8_t>(~in[i]);
        } else if (bits == 8) {
            std::copy(in, in + shape.width, row.begin());
        } else {
            for (int x = 0; x < shape.width; ++x) {
                // A bitmap holds each pixel blue first, so red and blue trade places.
                row[3 * x] = in[3 * x + 2];
                row[3 * x + 1] = in[3 * x + 1];
                row[3 * x + 2] = in[3 * x];
            }
        }
        if (std::fwrite(row.data(), 1, row.size(), file) != row.size()) return false;
    }
    return true;
}

} // namespace djvudecode
