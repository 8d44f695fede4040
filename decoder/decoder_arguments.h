// The decoder program and the arguments of one run of it, built from a book's
// record.
#pragma once

#include "decoder/book_record.h"

#include <string>
#include <vector>

namespace decoder {

// The decoder program, in the "decoder" folder beside lintava.
inline constexpr char kDecoderFolder[] = "decoder/";
inline constexpr char kDecoderProgram[] = "djvudecode";
// How the decoder's one-line message begins when the image could not be written
// (as opposed to the page decoded).
inline constexpr char kDecoderWriteFailure[] = "djvudecode: cannot write ";

// The texts passed to the decoder, by index.
inline constexpr const char* kOutFormats[] = {"tif", "bmp", "jpeg", "pnm", "pgm", "pbm", "ps", "pict"};
inline constexpr const char* kLayers[] = {"all", "mask", "foreground", "background"};
inline constexpr const char* kRotations[] = {"0", "90", "180", "270"};

// The format's text (the image files' extension); "tif" for an index out of range.
const char* OutFormatText(const DecodeOptions& options);

// The options of one decoder run, in their order.
std::vector<std::string> DecoderOptions(const DecodeOptions& options);

// The whole argument vector of one run: the options, the page, the book path and
// the output name.
std::vector<std::string> DecoderArguments(const BookRecord& book, int page, const std::string& outputName);

// The argument vector of a run that writes a white page of width x height
// pixels at `resolution` dots per inch in `format` (a kOutFormats text) under
// the output name, for a page that could not be decoded.
std::vector<std::string> BlankPageArguments(const std::string& format, int width, int height, int resolution,
                                            const std::string& outputName);

} // namespace decoder
