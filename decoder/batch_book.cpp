/*
 * Counts a book's project pages: its last page, minus each missing page up to it.
 */
#include "batch_book.h"

namespace decoder {

int OcrPageCount(const BatchBook& book) {
    int count = book.lastPage;
    for (std::uint16_t page : book.missingPages) {
        if (page > book.lastPage) break;
        --count;
    }
    return count;
}

} // namespace decoder
