#include "decoder/book_record.h"

#include <gtest/gtest.h>

namespace decoder {
namespace {

TEST(BookRecord, OcrPageCountSubtractsOnlyMissingPagesWithinTheBook) {
    struct Case {
        int lastPage;
        std::vector<std::uint16_t> missing;
        int expected;
    };
    const Case cases[] = {
        {10, {}, 10},         {10, {3, 7}, 8}, {10, {3, 12}, 9}, // a page beyond the book is not subtracted
        {10, {10, 11, 2}, 9}, // counting stops at the first page beyond the book
        {0, {}, 0},
    };
    for (const Case& c : cases) {
        BookRecord book;
        book.lastPage = c.lastPage;
        book.missingPages = c.missing;
        EXPECT_EQ(OcrPageCount(book), c.expected) << "last page " << c.lastPage;
    }
}

} // namespace
} // namespace decoder
