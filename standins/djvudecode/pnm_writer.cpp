/*
 * Writes a raw netpbm file (P4 bilevel, P5 gray, P6 RGB): a short text header, then each row's
 * samples exactly as the row source hands them over.
 */
#include "standins/djvudecode/image_writers.h"

#include <string>

namespace djvudecode {

bool WritePnm(RowSource& rows, std::FILE* file) {
    const ImageShape& shape = rows.Shape();
    const char* magic = shape.kind == PixelKind::Bilevel ? "P4" : shape.kind == PixelKind::Gray ? "P5" : "P6";
    std::string header =
        std::string(magic) + "\n" + std::to_string(shape.width) + " " + std::to_string(shape.height) + "\n";
    // P4 has no maximum value, and its packed bits (1 = black) already match the raster's layout.
    if (shape.kind != PixelKind::Bilevel) header += "255\n";
    if (std::fwrite(header.data(), 1, header.size(), file) != header.size()) return false;
    for (int y = 0; y < shape.height; ++y) {
        const std::uint8_t* row = rows.NextRow();
        if (!row || std::fwrite(row, 1, shape.RowSize(), file) != shape.RowSize()) return false;
    }
    return true;
}

} // namespace djvudecode
