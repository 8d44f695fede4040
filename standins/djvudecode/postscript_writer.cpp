#include "image_writers.h"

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
        if (++column == 64) {
            out += '\n';
            column = 0;
        }
    }
}

} // namespace

std::string EncodePostScript(const Raster& raster) {
    const bool bilevel = raster.kind == PixelKind::Bilevel;
    // The page is the image's size on paper, in points.
    const double pointsWide = raster.width * 72.0 / raster.dpi;
    const double pointsHigh = raster.height * 72.0 / raster.dpi;
    char text[512];
    std::snprintf(text, sizeof text,
                  "%%!PS-Adobe-3.0\n%%%%Creator: djvudecode\n%%%%BoundingBox: 0 0 %ld %ld\n"
                  "%%%%HiResBoundingBox: 0 0 %.4f %.4f\n%%%%LanguageLevel: 2\n%%%%Pages: 1\n%%%%EndComments\n"
                  "%%%%Page: 1 1\n<< /PageSize [%.4f %.4f] >> setpagedevice\ngsave\n%.4f %.4f scale\n"
                  "%d %d %d [%d 0 0 -%d 0 %d]\ncurrentfile /ASCIIHexDecode filter\n%s\n",
                  static_cast<long>(pointsWide + 0.999), static_cast<long>(pointsHigh + 0.999), pointsWide,
                  pointsHigh, pointsWide, pointsHigh, pointsWide, pointsHigh, raster.width, raster.height,
                  bilevel ? 1 : 8, raster.width, raster.height, raster.height,
                  raster.kind == PixelKind::Rgb ? "false 3 colorimage" : "image");
    std::string out = text;
    std::size_t column = 0;
    std::vector<std::uint8_t> row(raster.RowSize());
    for (int y = 0; y < raster.height; ++y) {
        if (bilevel) { // PostScript's gray 1 bit: 1 is white
            for (std::size_t i = 0; i < row.size(); ++i)
                row[i] = static_cast<std::uint8_t>(~raster.Row(y)[i]);
            AppendHex(out, row.data(), row.size(), column);
        } else {
            AppendHex(out, raster.Row(y), raster.RowSize(), column);
        }
    }
    out += ">\ngrestore\nshowpage\n%%Trailer\n%%EOF\n";
    return out;
}

} // namespace djvudecode
