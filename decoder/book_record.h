// One book of a book list, as the decoder, its project file and the batch mode
// know it: the book file, the options it is decoded with, and what is known of
// its pages (the last page, the pages that have no image or work file, the
// images' name prefix, the scale the batch applies).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace decoder {

// At most this many missing pages are kept per book.
inline constexpr std::size_t kMaxMissingPages = 200;

// How the decoder turns the book's pages into images; the indexes count in the
// tables of decoder_arguments.h.
struct DecodeOptions {
    int format = 0;        // index into kOutFormats
    std::string pageRange; // empty: all pages
    int layer = 0;         // index into kLayers
    int dpi = -1;          // -1: not given
    bool hFlip = false;
    bool vFlip = false;
    int rotate = 0; // index into kRotations
    bool toGray = false;
    bool toBitonal = false;
    int bitonalLevel = -1; // 1..255, -1: not given
    int resizeWidth = -1;  // -1: not given
    int resizeHeight = -1;
};

struct BookRecord {
    std::string path;                        // full path of the book file
    DecodeOptions options;                   // the decoder's options for it
    std::vector<std::uint16_t> missingPages; // at most kMaxMissingPages, in page order
    int lastPage = 0;   // the decoder: the last page decoded or blanked; the batch: the page count
    int processed = 0;  // pages the decoder decoded
    int blankPages = 0; // failed pages the decoder replaced by a blank image
    std::optional<std::string> prefix; // the name prefix of the decoder's images
    int scaleNumerator = 0;            // 0: no scale
    int scaleDenominator = 0;
};

// The number of project pages the book takes: its last page minus the leading
// missing pages that are not beyond it (the list is ascending).
int OcrPageCount(const BookRecord& book);

} // namespace decoder
