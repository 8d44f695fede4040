#include "image_writers.h"

#include <tiffio.h>

#include <memory>
#include <vector>

namespace djvudecode {
namespace {

struct TiffClose {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

void Silence(const char*, const char*, va_list) {}

} // namespace

bool WriteTiff(const Raster& raster, const std::string& path) {
    // libtiff's own messages would add lines to the one-line failure report.
    TIFFSetErrorHandler(Silence);
    TIFFSetWarningHandler(Silence);
    std::unique_ptr<TIFF, TiffClose> tiff(TIFFOpen(path.c_str(), "w"));
    if (!tiff) return false;
    TIFF* t = tiff.get();
    const bool bilevel = raster.kind == PixelKind::Bilevel;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(raster.width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(raster.height));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bilevel ? 1 : 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, raster.Channels());
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(t, TIFFTAG_XRESOLUTION, static_cast<float>(raster.dpi));
    TIFFSetField(t, TIFFTAG_YRESOLUTION, static_cast<float>(raster.dpi));
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(t, TIFFTAG_SOFTWARE, "djvudecode");
    if (bilevel) {
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(raster.height));
    } else {
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC,
                     raster.kind == PixelKind::Rgb ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
    }
    // libtiff may change the row it is given, so it gets a copy.
    std::vector<std::uint8_t> row(raster.RowSize());
    for (int y = 0; y < raster.height; ++y) {
        std::copy(raster.Row(y), raster.Row(y) + raster.RowSize(), row.begin());
        if (TIFFWriteScanline(t, row.data(), static_cast<std::uint32_t>(y), 0) != 1) return false;
    }
    if (!TIFFWriteDirectory(t)) return false;
    return TIFFFlush(t) == 1;
}

} // namespace djvudecode
