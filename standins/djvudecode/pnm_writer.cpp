#include "image_writers.h"

namespace djvudecode {

std::string EncodePnm(const Raster& raster) {
    const char* magic = raster.kind == PixelKind::Bilevel ? "P4"
                        : raster.kind == PixelKind::Gray  ? "P5"
                                                          : "P6";
    std::string out =
        std::string(magic) + "\n" + std::to_string(raster.width) + " " + std::to_string(raster.height) + "\n";
    if (raster.kind != PixelKind::Bilevel) out += "255\n";
    out.append(reinterpret_cast<const char*>(raster.samples.data()), raster.samples.size());
    return out;
}

} // namespace djvudecode
