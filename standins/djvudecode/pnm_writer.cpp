#include "image_writers.h"

#include <vector>

namespace djvudecode {

std::string EncodePnm(const Raster& raster) {
    const char* magic = raster.kind == PixelKind::Bilevel ? "P4"
                        : raster.kind == PixelKind::Gray  ? "P5"
                                                          : "P6";
    std::string out =
        std::string(magic) + "\n" + std::to_string(raster.width) + " " + std::to_string(raster.height) + "\n";
    if (raster.kind != PixelKind::Bilevel) {
        out += "255\n";
        out.append(reinterpret_cast<const char*>(raster.samples.data()), raster.samples.size());
        return out;
    }
    std::vector<std::uint8_t> row((static_cast<std::size_t>(raster.width) + 7) / 8);
    for (int y = 0; y < raster.height; ++y) {
        PackBlackBits(raster, y, row.data());
        out.append(reinterpret_cast<const char*>(row.data()), row.size());
    }
    return out;
}

} // namespace djvudecode
