// djvudecode: decodes one page of a DjVu book into an image file.
//   djvudecode --layer=all|mask|foreground|background
//              --output-format=tif|bmp|jpeg|pnm|pgm|pbm|ps|pict
//              [--dpi=N] [--hflip] [--vflip] [--togray] [--tobitonal[=LEVEL]]
//              [--rotate=0|90|180|270] [--resize=WxH] --page-range=PAGE BOOK OUTPUT
//   djvudecode --output-format=FORMAT --blank --resize=WxH [--dpi=N] OUTPUT
// The page is turned first (counter-clockwise, as DjVu counts rotations), then
// mirrored. The second form writes a white page of that size (at 300 dpi unless
// given) in the format, for a page that could not be decoded.
// Pages whose image would exceed the limits of output_limits.h are refused
// before they are decoded. The image is rendered and written a band of rows at
// a time, and appears under OUTPUT only when complete (output_file.h).
// Exit code 0 on success; 1 with a one-line message when the page cannot be
// decoded or written; 2 for a bad command line.
#include "standins/djvudecode/djvu_book.h"
#include "standins/djvudecode/image_writers.h"
#include "standins/djvudecode/options.h"
#include "standins/djvudecode/output_file.h"
#include "standins/djvudecode/output_limits.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>

namespace {

using namespace djvudecode;

constexpr int kBlankDpi = 300;

int Fail(const std::string& message, int code) {
    std::fprintf(stderr, "djvudecode: %s\n", message.c_str());
    return code;
}

bool WriteImage(RowSource& rows, Format format, std::FILE* file) {
    switch (format) {
    case Format::Tif:
        return WriteTiff(rows, file);
    case Format::Jpeg:
        return WriteJpeg(rows, file);
    case Format::Bmp:
        return WriteBmp(rows, file);
    case Format::Pnm:
    case Format::Pgm:
    case Format::Pbm:
        return WritePnm(rows, file);
    case Format::Ps:
        return WritePostScript(rows, file);
    case Format::Pict:
        return WritePict(rows, file);
    }
    return false;
}

int Write(RowSource& rows, const Options& options) {
    OutputFile output;
    std::string error;
    if (!output.Open(options.output, error)) return Fail(error, 1);
    errno = 0;
    if (!WriteImage(rows, options.format, output.Stream()))
        return Fail(rows.Error().empty() ? output.WriteError(errno) : rows.Error(), 1);
    if (!output.Commit(error)) return Fail(error, 1);
    return 0;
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

    if (options->blank) {
        // A gray format keeps its gray samples; every other format gets a bilevel page.
        const ImageShape shape{options->resizeWidth, options->resizeHeight,
                               options->format == Format::Pgm ? PixelKind::Gray : PixelKind::Bilevel,
                               options->dpi != -1 ? options->dpi : kBlankDpi};
        if (std::string exceeded = LimitExceeded(shape, options->format); !exceeded.empty())
            return Fail("the blank image " + exceeded, 1);
        BlankRows rows(shape);
        return Write(rows, *options);
    }

    DjvuBook book;
    ImageShape planned;
    if (!book.Open(options->book, error) || !book.PlannedShape(*options, planned, error))
        return Fail(error, 1);
    std::unique_ptr<RowSource> rows = book.Render(*options, error);
    if (!rows) return Fail(error, 1);
    return Write(*rows, *options);
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Decode(argc, argv);
    } catch (const std::bad_alloc&) {
        return Fail("not enough memory to decode the page", 1);
    }
}
