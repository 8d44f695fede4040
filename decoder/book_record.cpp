/*
 * Counts project pages: a last page of 10 with missing pages {3, 7, 12} gives 8, since 12 ends the
 * loop.
 */
#include "decoder/book_record.h"

namespace decoder {

int OcrPageCount(const BookRecord& book) {
    int count = book.lastPage;
    for (std::uint16_t page : book.missingPages) {
        if (page > book.lastPage) break;
        --count;
    }
    return count;
}

} // namespace decoder
