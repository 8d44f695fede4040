// djvudecode: decodes one page of a DjVu book into an image file.
//   djvudecode --layer=all|mask|foreground|background
//              --output-format=tif|bmp|jpeg|pnm|pgm|pbm|ps|pict
//              [--dpi=N] [--hflip] [--vflip] [--togray] [--tobitonal[=LEVEL]]
//              [--rotate=0|90|180|270] [--resize=WxH] --page-range=PAGE BOOK OUTPUT
// The page is turned first (counter-clockwise, as DjVu counts rotations), then
// mirrored. Exit code 0 on success; 1 with a one-line message when the page
// cannot be decoded or written; 2 for a bad command line.
#include "djvu_book.h"
#include "image_writers.h"
#include "options.h"

#include <cstdio>
#include <memory>
#include <new>

namespace {

using namespace djvudecode;

int Fail(const std::string& message, int code) {
    std::fprintf(stderr, "djvudecode: %s\n", message.c_str());
    return code;
}

bool WriteBytes(const std::string& bytes, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

bool WriteImage(const Raster& raster, Format format, const std::string& path) {
    switch (format) {
    case Format::Tif:
        return WriteTiff(raster, path);
    case Format::Jpeg:
        return WriteJpeg(raster, path);
    case Format::Bmp:
        return WriteBytes(EncodeBmp(raster), path);
    case Format::Pnm:
    case Format::Pgm:
    case Format::Pbm:
        return WriteBytes(EncodePnm(raster), path);
    case Format::Ps:
        return WriteBytes(EncodePostScript(raster), path);
    case Format::Pict:
        return WriteBytes(EncodePict(raster), path);
    }
    return false;
}

int Decode(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (auto text = InformationRequest(args)) {
        std::fputs(text->c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    std::string error;
    auto options = ParseOptions(args, error);
    if (!options) return Fail(error, 2);

    Raster raster;
    {
        DjvuBook book;
        if (!book.Open(options->book, error) || !book.Render(*options, raster, error)) return Fail(error, 1);
    }
    if (options->format == Format::Pict && raster.width > PictMaxWidth(raster))
        return Fail("the image is " + std::to_string(raster.width) +
                        " pixels wide, more than a PICT file holds (" + std::to_string(PictMaxWidth(raster)) +
                        ")",
                    1);
    if (!WriteImage(raster, options->format, options->output)) {
        std::remove(options->output.c_str()); // leave no partial image behind
        return Fail("cannot write " + options->output, 1);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Decode(argc, argv);
    } catch (const std::bad_alloc&) {
        return Fail("not enough memory to decode the page", 1);
    }
}
