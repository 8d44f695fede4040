// One book of a book list: the DjVu or PDF file, its page count, the pages that
// have no work file in the FineReader project, and its scale. Filled by the batch
// mode (by hand or by page counting) and by the decoder project reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace decoder {

// At most this many missing pages are kept per book.
inline constexpr std::size_t kMaxMissingPages = 200;

struct BatchBook {
    std::string path;                        // full path of the book file
    std::vector<std::uint16_t> missingPages; // ascending, at most kMaxMissingPages
    int lastPage = 0;                        // the book's page count
    int scaleNumerator = 0;                  // 0: no scale
    int scaleDenominator = 0;
};

// The number of project pages the book takes: its last page minus the leading
// missing pages that are not beyond it (the list is ascending).
int OcrPageCount(const BatchBook& book);

} // namespace decoder
