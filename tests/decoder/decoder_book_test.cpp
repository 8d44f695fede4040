/*
 * Checks how a DecoderBook's settings turn into decoder arguments. Flags appear in a fixed order
 * and only when set, and a resize appears only when both sides are given. The page, the book path
 * and the output path follow last, each as one unchanged argument.
 */
#include "decoder_book.h"

#include <gtest/gtest.h>

namespace decoder {
namespace {

using Args = std::vector<std::string>;

TEST(DecoderArguments, OptionsInTheirOrder) {
    struct Case {
        const char* name;
        DecoderBook book;
        Args options;
    };
    // Starts from a default DecoderBook and applies one change, so a case names only the fields it
    // sets.
    auto book = [](auto change) {
        DecoderBook b;
        change(b);
        return b;
    };
    const Case cases[] = {
        {"defaults", {}, {"--layer=all", "--output-format=tif"}},
        {"everything",
         book([](DecoderBook& b) {
             // The numbers index lists, as the expected arguments show: nLayer 3 is background,
             // nOutFormat 7 is pict and nRotate 3 is 270 degrees.
             b.nLayer = 3;
             b.nOutFormat = 7;
             b.nDpi = 600;
             b.bHFlip = b.bVFlip = b.bToGray = true;
             b.nRotate = 3;
             b.nResizeW = 100;
             b.nResizeH = 200;
         }),
         {"--layer=background", "--output-format=pict", "--dpi=600", "--hflip", "--vflip", "--togray",
          "--rotate=270", "--resize=100x200"}},
        {"bitonal without level",
         book([](DecoderBook& b) { b.bToBitonal = true; }),
         {"--layer=all", "--output-format=tif", "--tobitonal"}},
        {"bitonal at 128",
         book([](DecoderBook& b) {
             // At 128 the level is left off and only the bare flag is passed, so it reads the same
             // as no level.
             b.bToBitonal = true;
             b.nBitonalLevel = 128;
         }),
         {"--layer=all", "--output-format=tif", "--tobitonal"}},
        {"bitonal at 90",
         book([](DecoderBook& b) {
             b.bToBitonal = true;
             b.nBitonalLevel = 90;
             b.nLayer = 1;
             b.nOutFormat = 2;
         }),
         {"--layer=mask", "--output-format=jpeg", "--tobitonal=90"}},
        {"resize needs both sides",
         book([](DecoderBook& b) { b.nResizeW = 100; }),
         {"--layer=all", "--output-format=tif"}},
        {"rotation 0 is left out",
         book([](DecoderBook& b) { b.nRotate = 0; }),
         {"--layer=all", "--output-format=tif"}},
    };
    for (const auto& c : cases) EXPECT_EQ(DecoderOptions(c.book), c.options) << c.name;
}

TEST(DecoderArguments, PageBookAndOutputFollowAsTheyAre) {
    DecoderBook book;
    book.nOutFormat = 4;
    book.szBookPath = "/books/my \"q\" book.djvu";
    // Quotes and blanks pass through as they are; the page goes in as --page-range=12, between the
    // options and the two paths.
    EXPECT_EQ(DecoderArguments(book, 12, "out \"x\"/my_\"q\"_book.djvu_0012.pgm"),
              (Args{"--layer=all", "--output-format=pgm", "--page-range=12", "/books/my \"q\" book.djvu",
                    "out \"x\"/my_\"q\"_book.djvu_0012.pgm"}));
    EXPECT_STREQ(OutFormatText(book), "pgm");
    book.nOutFormat = 8; // out of range
    EXPECT_STREQ(OutFormatText(book), "tif");
}

} // namespace
} // namespace decoder
