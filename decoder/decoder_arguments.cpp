/*
 * Turns a book's DecodeOptions into the decoder's command-line options, and builds the whole
 * argument vector for decoding one page or for writing a blank page in a failed page's place.
 */
#include "decoder/decoder_arguments.h"

#include <iterator>

namespace decoder {
namespace {

// Looks up an option text by index; any index outside the table falls back to its first entry, so
// a rotation index of 7 gives "0" and a format index of -1 gives "tif".
template <std::size_t N> const char* TableText(const char* const (&table)[N], int index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? table[index] : table[0];
}

} // namespace

const char* OutFormatText(const DecodeOptions& options) {
    return TableText(kOutFormats, options.format);
}

std::vector<std::string> DecoderOptions(const DecodeOptions& o) {
    std::vector<std::string> options = {std::string("--layer=") + TableText(kLayers, o.layer),
                                        std::string("--output-format=") + OutFormatText(o)};
    if (o.dpi != -1) options.push_back("--dpi=" + std::to_string(o.dpi));
    if (o.hFlip) options.push_back("--hflip");
    if (o.vFlip) options.push_back("--vflip");
    if (o.toGray) options.push_back("--togray");
    if (o.toBitonal) {
        // -1 (not given) and 128 both pass the bare flag; any other level, say 200, becomes
        // "--tobitonal=200".
        if (o.bitonalLevel == -1 || o.bitonalLevel == 128)
            options.push_back("--tobitonal");
        else
            options.push_back("--tobitonal=" + std::to_string(o.bitonalLevel));
    }
    if (o.rotate != 0) options.push_back(std::string("--rotate=") + TableText(kRotations, o.rotate));
    // Resizing is passed only when both sides are given; a width alone is dropped.
    if (o.resizeWidth != -1 && o.resizeHeight != -1)
        options.push_back("--resize=" + std::to_string(o.resizeWidth) + "x" + std::to_string(o.resizeHeight));
    return options;
}

std::vector<std::string> DecoderArguments(const BookRecord& book, int page, const std::string& outputName) {
    std::vector<std::string> arguments = DecoderOptions(book.options);
    // One page per run: page 12 gives "--page-range=12", and the book path and output name come
    // last, after every option.
    arguments.push_back("--page-range=" + std::to_string(page));
    arguments.push_back(book.path);
    arguments.push_back(outputName);
    return arguments;
}

std::vector<std::string> BlankPageArguments(const std::string& format, int width, int height, int resolution,
                                            const std::string& outputName) {
    return {"--output-format=" + format, "--blank",
            "--resize=" + std::to_string(width) + "x" + std::to_string(height),
            "--dpi=" + std::to_string(resolution), outputName};
}

} // namespace decoder
