/*
 * Writes the image as a one-page PostScript level 2 file. A text header sizes the page to the
 * image at its resolution and scales the unit square to fill it. Every row then follows as
 * hexadecimal text read through the ASCIIHexDecode filter, closed by '>' and the trailer.
 */
#include "standins/djvudecode/byte_output.h"
#include "standins/djvudecode/image_writers.h"

#include <cstdio>
#include <vector>

namespace djvudecode {
namespace {

// Samples as hexadecimal text, 64 bytes a line.
void AppendHex(std::string& out, const std::uint8_t* data, std::size_t size, std::size_t& column) {
    static const char digits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < size; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
        // The column carries on across rows, so every line holds 64 bytes (128 digits) whatever
        // the row size.
        if (++column == 64) {
            out += '\n';
            column = 0;
        }
    }
}

} // namespace

bool WritePostScript(RowSource& rows, std::FILE* file) {
    const ImageShape& shape = rows.Shape();
    const bool bilevel = shape.kind == PixelKind::Bilevel;
    // The page is the image's size on paper, in points.
    const double pointsWide = shape.width * 72.0 / shape.dpi;
    const double pointsHigh = shape.height * 72.0 / shape.dpi;
    char text[512];
    // The bounding box rounds up to whole points, so 612.3 becomes 613 while exactly 612 stays
    // 612. The matrix [w 0 0 -h 0 h] maps the first row to the top of the scaled unit square.
    std::snprintf(text, sizeof text,
                  "%%!PS-Adobe-3.0\n%%%%Creator: djvudecode\n%%%%BoundingBox: 0 0 %ld %ld\n"
                  "%%%%HiResBoundingBox: 0 0 %.4f %.4f\n%%%%LanguageLevel: 2\n%%%%Pages: 1\n%%%%EndComments\n"
                  "%%%%Page: 1 1\n<< /PageSize [%.4f %.4f] >> setpagedevice\ngsave\n%.4f %.4f scale\n"
                  "%d %d %d [%d 0 0 -%d 0 %d]\ncurrentfile /ASCIIHexDecode filter\n%s\n",
                  static_cast<long>(pointsWide + 0.999), static_cast<long>(pointsHigh + 0.999), pointsWide,
                  pointsHigh, pointsWide, pointsHigh, pointsWide, pointsHigh, shape.width, shape.height,
                  bilevel ? 1 : 8, shape.width, shape.height, shape.height,
                  shape.kind == PixelKind::Rgb ? "false 3 colorimage" : "image");
    std::string out = text;
    std::size_t column = 0;
    std::vector<std::uint8_t> inverted(shape.RowSize());
    for (int y = 0; y < shape.height; ++y) {
        const std::uint8_t* row = rows.NextRow();
        if (!row) return false;
        if (bilevel) { // PostScript's gray 1 bit: 1 is white
            for (std::size_t i = 0; i < inverted.size(); ++i)
                inverted[i] = static_cast<std::uint8_t>(~row[i]);
            row = inverted.data();
        }
        AppendHex(out, row, shape.RowSize(), column);
        // Flushing each time the text passes 64 KiB bounds the memory a large page needs.
        if (out.size() >= (1u << 16) && !Flush(out, file)) return false;
    }
    out += ">\ngrestore\nshowpage\n%%Trailer\n%%EOF\n";
    return Flush(out, file);
}

} // namespace djvudecode
