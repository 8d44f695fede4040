#include "standins/djvudecode/image_writers.h"

#include <tiffio.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace djvudecode {
namespace {

struct TiffClose {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

void Silence(const char*, const char*, va_list) {}

} // namespace

bool WriteTiff(RowSource& rows, std::FILE* file) {
    // libtiff's own messages would add lines to the one-line failure report.
    TIFFSetErrorHandler(Silence);
    TIFFSetWarningHandler(Silence);
    // libtiff writes through a descriptor of its own and closes it; the stream's
    // owner still closes, and so checks, the file itself.
    if (std::fflush(file) != 0) return false;
    const int fd = dup(fileno(file));
    if (fd < 0) return false;
    std::unique_ptr<TIFF, TiffClose> tiff(TIFFFdOpen(fd, "output", "w"));
    if (!tiff) {
        close(fd);
        return false;
    }
    TIFF* t = tiff.get();
    const ImageShape& shape = rows.Shape();
    const bool bilevel = shape.kind == PixelKind::Bilevel;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(shape.width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(shape.height));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, bilevel ? 1 : 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, shape.Channels());
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(t, TIFFTAG_XRESOLUTION, static_cast<float>(shape.dpi));
    TIFFSetField(t, TIFFTAG_YRESOLUTION, static_cast<float>(shape.dpi));
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(t, TIFFTAG_SOFTWARE, "djvudecode");
    if (bilevel) {
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(shape.height));
    } else {
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC,
                     shape.kind == PixelKind::Rgb ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t, 0));
    }
    // libtiff may change the row it is given, so it gets a copy.
    std::vector<std::uint8_t> row(shape.RowSize());
    for (int y = 0; y < shape.height; ++y) {
        const std::uint8_t* in = rows.NextRow();
        if (!in) return false;
        std::copy(in, in + shape.RowSize(), row.begin());
        if (TIFFWriteScanline(t, row.data(), static_cast<std::uint32_t>(y), 0) != 1) return false;
    }
    if (!TIFFWriteDirectory(t)) return false;
    return TIFFFlush(t) == 1;
}

} // namespace djvudecode
