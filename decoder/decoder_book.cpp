/*
 * Builds the decoder's command line from a DecoderBook's fields: the options in a fixed order,
 * then one page, the book path and the output name, plus the arguments of a run that writes a
 * blank page.
 */
#include "decoder_book.h"

#include <iterator>

namespace decoder {
namespace {

// Index lookup with a fallback: a negative or too large index returns the table's first text, so
// nOutFormat 9 yields "tif".
template <std::size_t N> const char* TableText(const char* const (&table)[N], int index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? table[index] : table[0];
}

} // namespace

const char* OutFormatText(const DecoderBook& book) {
    return TableText(kOutFormats, book.nOutFormat);
}

std::vector<std::string> DecoderOptions(const DecoderBook& book) {
    std::vector<std::string> options = {std::string("--layer=") + TableText(kLayers, book.nLayer),
                                        std::string("--output-format=") + OutFormatText(book)};
    // -1 means not given, so no --dpi option is passed at all.
    if (book.nDpi != -1) options.push_back("--dpi=" + std::to_string(book.nDpi));
    if (book.bHFlip) options.push_back("--hflip");
    if (book.bVFlip) options.push_back("--vflip");
    if (book.bToGray) options.push_back("--togray");
    if (book.bToBitonal) {
        // A level of 128 is written the same as no level, as the bare "--tobitonal"; only other
        // levels carry a number.
        if (book.nBitonalLevel == -1 || book.nBitonalLevel == 128)
            options.push_back("--tobitonal");
        else
            options.push_back("--tobitonal=" + std::to_string(book.nBitonalLevel));
    }
    // Rotation index 0 adds nothing; index 3 gives "--rotate=270".
    if (book.nRotate != 0) options.push_back(std::string("--rotate=") + TableText(kRotations, book.nRotate));
    if (book.nResizeW != -1 && book.nResizeH != -1)
        options.push_back("--resize=" + std::to_string(book.nResizeW) + "x" + std::to_string(book.nResizeH));
    return options;
}

std::vector<std::string> DecoderArguments(const DecoderBook& book, int page, const std::string& outputName) {
    std::vector<std::string> arguments = DecoderOptions(book);
    arguments.push_back("--page-range=" + std::to_string(page));
    arguments.push_back(book.szBookPath);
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
