/*
 * Checks how a book's decode options become the decoder's arguments. Options come first, in a
 * fixed order and only when set. Then come the page, the book path and the output path, each kept
 * as one argument whatever it holds.
 */
#include "decoder/decoder_arguments.h"

#include <gtest/gtest.h>

namespace decoder {
namespace {

using Args = std::vector<std::string>;

TEST(DecoderArguments, OptionsInTheirOrder) {
    struct Case {
        const char* name;
        DecodeOptions options;
        Args arguments;
    };
    // Builds options from their defaults with one change applied, so each case lists only what it
    // sets.
    auto book = [](auto change) {
        DecodeOptions b;
        change(b);
        return b;
    };
    const Case cases[] = {
        {"defaults", {}, {"--layer=all", "--output-format=tif"}},
        {"everything",
         book([](DecodeOptions& b) {
             // Each number picks an item from a list, as the expected arguments show: layer 3
             // gives background, format 7 gives pict and rotate 3 gives 270 degrees.
             b.layer = 3;
             b.format = 7;
             b.dpi = 600;
             b.hFlip = b.vFlip = b.toGray = true;
             b.rotate = 3;
             b.resizeWidth = 100;
             b.resizeHeight = 200;
         }),
         {"--layer=background", "--output-format=pict", "--dpi=600", "--hflip", "--vflip", "--togray",
          "--rotate=270", "--resize=100x200"}},
        {"bitonal without level",
         book([](DecodeOptions& b) { b.toBitonal = true; }),
         {"--layer=all", "--output-format=tif", "--tobitonal"}},
        {"bitonal at 128",
         book([](DecodeOptions& b) {
             // A level of 128 gives the bare flag, the same arguments as no level at all.
             b.toBitonal = true;
             b.bitonalLevel = 128;
         }),
         {"--layer=all", "--output-format=tif", "--tobitonal"}},
        {"bitonal at 90",
         book([](DecodeOptions& b) {
             b.toBitonal = true;
             b.bitonalLevel = 90;
             b.layer = 1;
             b.format = 2;
         }),
         {"--layer=mask", "--output-format=jpeg", "--tobitonal=90"}},
        {"resize needs both sides",
         book([](DecodeOptions& b) { b.resizeWidth = 100; }),
         {"--layer=all", "--output-format=tif"}},
        {"rotation 0 is left out",
         book([](DecodeOptions& b) { b.rotate = 0; }),
         {"--layer=all", "--output-format=tif"}},
    };
    for (const auto& c : cases) EXPECT_EQ(DecoderOptions(c.options), c.arguments) << c.name;
}

TEST(DecoderArguments, PageBookAndOutputFollowAsTheyAre) {
    BookRecord book;
    book.options.format = 4;
    book.path = "/books/my \"q\" book.djvu";
    // The page goes in as --page-range, and the quotes and blanks of both paths pass through
    // untouched because each path is a single argument.
    EXPECT_EQ(DecoderArguments(book, 12, "out \"x\"/my_\"q\"_book.djvu_0012.pgm"),
              (Args{"--layer=all", "--output-format=pgm", "--page-range=12", "/books/my \"q\" book.djvu",
                    "out \"x\"/my_\"q\"_book.djvu_0012.pgm"}));
    EXPECT_STREQ(OutFormatText(book.options), "pgm");
    book.options.format = 8; // out of range
    // An out-of-range format falls back to tif, the default.
    EXPECT_STREQ(OutFormatText(book.options), "tif");
}

} // namespace
} // namespace decoder
