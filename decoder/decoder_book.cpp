#include "decoder_book.h"

#include <iterator>

namespace decoder {
namespace {

template <std::size_t N> const char* TableText(const char* const (&table)[N], int index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? table[index] : table[0];
}

} // namespace

const char* OutFormatText(const DecoderBook& book) {
    return TableText(kOutFormats, book.nOutFormat);
}

std::string DecoderOptionsText(const DecoderBook& book) {
    std::string text = std::string("--layer=") + TableText(kLayers, book.nLayer) + " ";
    text += std::string("--output-format=") + OutFormatText(book) + " ";
    if (book.nDpi != -1) text += "--dpi=" + std::to_string(book.nDpi) + " ";
    if (book.bHFlip) text += "--hflip ";
    if (book.bVFlip) text += "--vflip ";
    if (book.bToGray) text += "--togray ";
    if (book.bToBitonal) {
        if (book.nBitonalLevel == -1 || book.nBitonalLevel == 128)
            text += "--tobitonal ";
        else
            text += "--tobitonal=" + std::to_string(book.nBitonalLevel) + " ";
    }
    if (book.nRotate != 0) text += std::string("--rotate=") + TableText(kRotations, book.nRotate) + " ";
    if (book.nResizeW != -1 && book.nResizeH != -1)
        text += "--resize=" + std::to_string(book.nResizeW) + "x" + std::to_string(book.nResizeH) + " ";
    return text;
}

std::string DecoderCommandLine(const DecoderBook& book, int page, const std::string& outputName) {
    return DecoderOptionsText(book) + " --page-range=" + std::to_string(page) + " \"" + book.szBookPath +
           "\" \"" + outputName + "\"";
}

std::string BlankPageCommandLine(const std::string& format, int width, int height, int resolution,
                                 const std::string& outputName) {
    return "--output-format=" + format + " --blank --resize=" + std::to_string(width) + "x" +
           std::to_string(height) + " --dpi=" + std::to_string(resolution) + " \"" + outputName + "\"";
}

} // namespace decoder
