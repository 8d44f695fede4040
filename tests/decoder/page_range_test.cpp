#include "decoder/page_names.h"
#include "decoder/page_range.h"

#include <gtest/gtest.h>

namespace decoder {
namespace {

// Every page the walker hands out, as the decoding loop takes them.
std::vector<int> Walk(const std::string& range, int count) {
    PageRangeWalker walker;
    walker.ResetPageRange(range);
    std::vector<int> pages;
    int page = 0;
    while (walker.GetNextPage(count, page) && pages.size() < 2000000) pages.push_back(page);
    // The end is final: asking again gives nothing more.
    EXPECT_EQ(walker.GetNextPage(count, page), 0) << range;
    return pages;
}

std::vector<int> Pages(int first, int last) {
    std::vector<int> pages;
    for (int p = first; p <= last; ++p) pages.push_back(p);
    return pages;
}

TEST(PageRange, WalksTheItemsOfTheText) {
    struct Case {
        std::string range;
        int count;
        std::vector<int> pages;
    };
    const Case cases[] = {
        {"3-5, 9", 20, {3, 4, 5, 9}},
        {"all", 20, Pages(1, 20)},
        {"ALL pages", 20, Pages(1, 20)},
        {"", 20, Pages(1, 20)},
        {"5-3", 20, {5}},
        {"0", 20, {}},
        {"1-3, 30, 4", 20, {1, 2, 3}}, // a page beyond the book ends the walk
        {"\t 7 ,  2 -  3,", 20, {7, 2, 3}},
        {"18-25", 20, {18, 19, 20}},
        {"2, 0, 4", 20, {2}},
        {"2, x, 4", 20, {2}},
        {"2,,4", 20, {2}},
        {"-4", 20, {}},  // not a page number
        {"3-x", 20, {}}, // an item without its end
        {"1-2, 5", -1, {1, 2, 5}},
        {"999999-1000001", -1, {999999, 1000000}}, // an unknown count stops at 1,000,000
        {"99999999999-99999999999", -1, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Walk(c.range, c.count), c.pages) << "\"" << c.range << "\"";
    EXPECT_EQ(Walk("", -1).size(), 1000000u);
}

TEST(PageRange, ResetStartsOver) {
    PageRangeWalker walker;
    walker.ResetPageRange("4-5");
    int page = 0;
    ASSERT_EQ(walker.GetNextPage(10, page), 1);
    EXPECT_EQ(page, 4);
    walker.ResetPageRange("4-5"); // the count pass and the decoding pass walk the same pages
    page = 0;
    ASSERT_EQ(walker.GetNextPage(10, page), 1);
    EXPECT_EQ(page, 4);
    walker.ResetPageRange("");
    page = 0;
    ASSERT_EQ(walker.GetNextPage(10, page), 1);
    EXPECT_EQ(page, 1);
}

TEST(PageNames, PrefixesAndImageNames) {
    const PrefixChoice letters{false, true, "p"};
    EXPECT_EQ(BookImagePrefix(letters, 0, "a.djvu"), "aa_");
    EXPECT_EQ(BookImagePrefix(letters, 1, "a.djvu"), "ab_");
    EXPECT_EQ(BookImagePrefix(letters, 25, "a.djvu"), "az_");
    EXPECT_EQ(BookImagePrefix(letters, 26, "a.djvu"), "ba_");
    const PrefixChoice numbered{true, true, "p"}; // numbered wins over letters
    EXPECT_EQ(PageImageName("/out", BookImagePrefix(numbered, 1, "b.djvu"), 1, "tif"), "/out/p002_0001.tif");
    EXPECT_EQ(PageImageName("/out", BookImagePrefix(numbered, 1, "b.djvu"), 2, "tif"), "/out/p002_0002.tif");
    EXPECT_EQ(PageImageName("/out", BookImagePrefix({}, 4, "my old book.djvu"), 12345, "jpeg"),
              "/out/my_old_book.djvu_12345.jpeg");
}

} // namespace
} // namespace decoder
