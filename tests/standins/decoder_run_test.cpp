// The decoder's arguments, run through the process runner, reaches the real
// djvudecode, and its images serve as the size reference for blank pages.
#include "decoder/blank_tiff.h"
#include "decoder/decoder_arguments.h"
#include "decoder/page_image_info.h"
#include "decoder/page_names.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_books.h"
#include "tools/process_runner.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testsupport::TempDir;

const std::string kDecoderDir = std::string(PROGRAM_DIR) + decoder::kDecoderFolder;

int RunDecoder(const decoder::BookRecord& book, int page, const std::string& output) {
    std::optional<std::string> printed;
    return tools::RunTool(kDecoderDir, decoder::kDecoderProgram,
                          decoder::DecoderArguments(book, page, output), printed);
}

TEST(DecoderRun, CommandLineDecodesThePage) {
    TempDir dir;
    std::filesystem::create_directory(dir / "out folder");
    decoder::BookRecord book;
    book.path = dir / "my book.djvu";
    ASSERT_TRUE(testsupport::MakeDjvuBook(book.path, 2, 400, 300, 200));
    book.options.rotate = 1;
    book.options.hFlip = true;
    book.options.dpi = 100;
    const std::string prefix = decoder::BookImagePrefix({}, 0, "my book.djvu");
    const std::string first =
        decoder::PageImageName(dir / "out folder", prefix, 1, decoder::OutFormatText(book.options));
    EXPECT_EQ(first, dir / "out folder/my_book.djvu_0001.tif");
    ASSERT_EQ(RunDecoder(book, 1, first), tools::kToolSucceeded);

    // The image a blank page would copy: turned to 150 x 200 at 100 dpi.
    int width = 0, height = 0, xdpi = 0, ydpi = 0;
    ASSERT_EQ(decoder::ReadTiffInfo(first, width, height, xdpi, ydpi), 1);
    EXPECT_EQ(std::tuple(width, height, xdpi, ydpi), std::tuple(150, 200, 100, 100));

    // Past the last page the run fails, and the page gets a blank image of that size.
    const std::string third = decoder::PageImageName(dir / "out folder", prefix, 3, "tif");
    EXPECT_EQ(RunDecoder(book, 3, third), tools::kToolFailed);
    EXPECT_FALSE(std::filesystem::exists(third));
    ASSERT_EQ(decoder::WriteBlankTiff(width, height, xdpi, third), 1);
    ASSERT_EQ(decoder::ReadTiffInfo(third, width, height, xdpi, ydpi), 1);
    EXPECT_EQ(std::tuple(width, height, xdpi, ydpi), std::tuple(150, 200, 100, 100));
}

// A blank page in each format is written by the decoder, and its size and
// resolution read back from its header, as the next blank page needs them.
TEST(DecoderRun, BlankPagesAndTheirSizesInEveryFormat) {
    TempDir dir;
    struct Case {
        std::string format;
        int resolution; // as read back; -1: the format records none
    };
    const Case cases[] = {{"tif", 150}, {"bmp", 150}, {"jpeg", 150}, {"pnm", -1},
                          {"pgm", -1},  {"pbm", -1},  {"ps", 150},   {"pict", 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const std::string output = dir / ("blank." + c.format);
        std::optional<std::string> printed;
        ASSERT_EQ(tools::RunTool(kDecoderDir, decoder::kDecoderProgram,
                                 decoder::BlankPageArguments(c.format, 123, 77, 150, output), printed),
                  tools::kToolSucceeded)
            << printed.value_or("");
        int width = 0, height = 0, resolution = 0;
        ASSERT_TRUE(decoder::ReadPageImageSize(output, width, height, resolution));
        EXPECT_EQ(std::tuple(width, height, resolution), std::tuple(123, 77, c.resolution));
    }
    // Not an image, or a cut one: no size.
    int width = 0, height = 0, resolution = 0;
    testsupport::WriteFile(dir / "text.tif", "not an image at all");
    testsupport::WriteFile(dir / "cut.jpeg", testsupport::ReadFile(dir / "blank.jpeg").substr(0, 20));
    for (const char* name : {"text.tif", "cut.jpeg", "missing.bmp"})
        EXPECT_FALSE(decoder::ReadPageImageSize(dir / name, width, height, resolution)) << name;
}

} // namespace
