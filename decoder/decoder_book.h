// One book of the decoder page's list with the options it is decoded with, and
// the arguments of one decoder run built from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace decoder {

// The decoder program, in the "decoder" folder beside lintava.
inline constexpr char kDecoderFolder[] = "decoder/";
inline constexpr char kDecoderProgram[] = "djvudecode";
// How the decoder's one-line message begins when the image could not be written
// (as opposed to the page decoded).
inline constexpr char kDecoderWriteFailure[] = "djvudecode: cannot write ";

struct DecoderBook {
    int nOutFormat = 0;      // index into kOutFormats
    std::string szPageRange; // empty: all pages
    int nLayer = 0;          // index into kLayers
    int nDpi = -1;           // -1: not given
    bool bHFlip = false;
    bool bVFlip = false;
    int nRotate = 0; // index into kRotations
    bool bToGray = false;
    bool bToBitonal = false;
    int nBitonalLevel = -1; // 1..255, -1: not given
    int nResizeW = -1;      // -1: not given
    int nResizeH = -1;
    std::string szBookPath;
    std::vector<std::int16_t> MissingPages; // pages that failed, in order (their count is nMissing)
    int nLastPage = 0;                      // last page decoded, or replaced by a blank image
    int nProcessed = 0;                     // pages decoded successfully
    int nBlankPages = 0;                    // failed pages replaced by a blank image
    std::string szPrefix;                   // file-name prefix of this book's images
};

// The texts passed to the decoder, by index.
inline constexpr const char* kOutFormats[] = {"tif", "bmp", "jpeg", "pnm", "pgm", "pbm", "ps", "pict"};
inline constexpr const char* kLayers[] = {"all", "mask", "foreground", "background"};
inline constexpr const char* kRotations[] = {"0", "90", "180", "270"};

// The format's text (the image files' extension); "tif" for an index out of range.
const char* OutFormatText(const DecoderBook& book);

// The options of one decoder run, in their order.
std::vector<std::string> DecoderOptions(const DecoderBook& book);

// The whole argument vector of one run: the options, the page, the book path and
// the output name.
std::vector<std::string> DecoderArguments(const DecoderBook& book, int page, const std::string& outputName);

// The argument vector of a run that writes a white page of width x height
// pixels at `resolution` dots per inch in `format` (a kOutFormats text) under
// the output name, for a page that could not be decoded.
std::vector<std::string> BlankPageArguments(const std::string& format, int width, int height, int resolution,
                                            const std::string& outputName);

} // namespace decoder
