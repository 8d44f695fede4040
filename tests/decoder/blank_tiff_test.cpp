/*
 * Tests the blank-page writer and the TIFF reader. WriteBlankTiff makes a one-page, one-bit, Group
 * 4 compressed, all-white little-endian TIFF, and ReadTiffInfo reads back its size and resolution.
 * The byte-exact tests rebuild the expected file from an 8-byte header, the strip, a pad byte when
 * the strip length is odd, and DirectoryAndTail. Other tests decode the result with libtiff, call
 * the strip and resolution-fraction helpers directly, or feed the reader files it must reject or
 * partly distrust.
 */
#include "decoder/blank_tiff.h"

#include "tests/support/small_disk.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstdarg>
#include <filesystem>

namespace decoder {
namespace {

using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

using Bytes = std::vector<std::uint8_t>;

Bytes FileBytes(const std::string& path) {
    std::string text = ReadFile(path);
    return Bytes(text.begin(), text.end());
}

void Put32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// One directory entry as it must appear: tag, type, count, value (little-endian).
void Entry(Bytes& out, std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value) {
    out.insert(out.end(), {static_cast<std::uint8_t>(tag), static_cast<std::uint8_t>(tag >> 8),
                           static_cast<std::uint8_t>(type), 0});
    Put32(out, count);
    Put32(out, value);
}

// The directory and everything after it, for a page at directory offset o.
Bytes DirectoryAndTail(std::uint32_t o, std::uint32_t w, std::uint32_t h, std::uint32_t s, std::uint32_t n,
                       std::uint32_t d) {
    // The 2-byte count, 16 entries of 12 bytes and a 4-byte zero next-directory offset make 198
    // bytes, so the X fraction lands at o + 198, the Y fraction 8 bytes later and the software
    // text at o + 214.
    Bytes out = {16, 0};
    // Tags ascend as TIFF requires; compression 4 is CCITT Group 4 and photometric 0 is
    // white-is-zero, which the libtiff test below reads back.
    Entry(out, 256, 3, 1, w);
    Entry(out, 257, 3, 1, h);
    Entry(out, 258, 3, 1, 1);
    Entry(out, 259, 3, 1, 4);
    Entry(out, 262, 3, 1, 0);
    Entry(out, 266, 3, 1, 1);
    Entry(out, 273, 4, 1, 8);
    Entry(out, 274, 3, 1, 1);
    Entry(out, 277, 3, 1, 1);
    // Rows per strip equals the height, so the whole page is one strip of s bytes starting at
    // offset 8.
    Entry(out, 278, 3, 1, h);
    Entry(out, 279, 4, 1, s);
    Entry(out, 282, 5, 1, o + 198);
    Entry(out, 283, 5, 1, o + 206);
    Entry(out, 284, 3, 1, 1);
    Entry(out, 296, 3, 1, 2);
    // A count of 8 covers the seven letters and their terminating zero.
    Entry(out, 305, 2, 8, o + 214);
    Put32(out, 0);
    // The same fraction n/d is written for X and then for Y.
    for (int i = 0; i < 2; ++i) {
        Put32(out, n);
        Put32(out, d);
    }
    for (char c : std::string("Lintava")) out.push_back(static_cast<std::uint8_t>(c));
    out.push_back(0);
    return out;
}

TEST(WriteBlankTiff, ThreeRowsByteForByte) {
    TempDir dir;
    ASSERT_EQ(WriteBlankTiff(5, 3, 72, dir / "p.tif"), 1);
    // Little-endian marker, 42 and a directory at 12; then the 4-byte strip, since (3 + 31) / 8 =
    // 4.
    Bytes expected = {'I', 'I', 42, 0, 12, 0, 0, 0, 0xE0, 0x02, 0x00, 0x20};
    // The whole file is 12 + 198 + 16 + 8 = 234 bytes, the size the replacing test expects.
    Bytes tail = DirectoryAndTail(12, 5, 3, 4, 18432, 256);
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(FileBytes(dir / "p.tif"), expected);
}

TEST(WriteBlankTiff, OddStripIsPaddedByteForByte) {
    TempDir dir;
    ASSERT_EQ(WriteBlankTiff(1700, 2000, 300, dir / "p.tif"), 1);
    Bytes expected = {'I', 'I', 42, 0, 6, 1, 0, 0}; // directory at 262
    expected.insert(expected.end(), 250, 0xFF);
    expected.insert(expected.end(), {0x00, 0x10, 0x01, 0x00}); // end of block, then the pad byte
    // The strip of (2000 + 31) / 8 = 253 bytes is odd, so one pad byte follows and the directory
    // starts at 8 + 253 + 1 = 262; adding the 222-byte tail gives 484.
    Bytes tail = DirectoryAndTail(262, 1700, 2000, 253, 9600, 32);
    expected.insert(expected.end(), tail.begin(), tail.end());
    ASSERT_EQ(expected.size(), 484u);
    EXPECT_EQ(FileBytes(dir / "p.tif"), expected);
}

TEST(WriteBlankTiff, StripEndsForEveryRowRemainder) {
    for (int h : {1, 7, 8, 9, 15, 16, 65535}) {
        Bytes strip = WhiteGroup4Strip(h);
        // The length rounds h + 31 bits down to whole bytes: h = 1 and h = 8 both give 4, h = 9
        // gives 5.
        ASSERT_EQ(strip.size(), static_cast<std::size_t>((h + 31) / 8)) << h;
        for (int i = 0; i < h / 8; ++i) ASSERT_EQ(strip[i], 0xFF) << h;
        // The remaining bits: h mod 8 ones, 0000 0000 0001 0000 0000 0001, zeros.
        std::uint64_t bits = 0;
        for (std::size_t i = h / 8; i < strip.size(); ++i) bits = bits << 8 | strip[i];
        int tailBits = 8 * static_cast<int>(strip.size() - h / 8);
        int r = h % 8;
        // want holds r ones, then the 24-bit pattern, then zeros out to tailBits; for h = 9, r = 1
        // and the tail is 32 bits, so the pattern is shifted left by 7.
        std::uint64_t want = ((((1ull << r) - 1) << 24) | 0x001001) << (tailBits - r - 24);
        EXPECT_EQ(bits, want) << h;
    }
}

TEST(WriteBlankTiff, ResolutionFractions) {
    struct Case {
        int dpi;
        std::uint32_t n, d;
    };
    // In each case n / d is exactly the dpi with n below 32768: 127 × 256 = 32512 fits, 128 × 256
    // = 32768 does not, so 128 drops to denominator 32, and 1200 × 32 = 38400 drops 1200 to
    // denominator 4.
    for (auto c : {Case{72, 18432, 256}, Case{127, 32512, 256}, Case{128, 4096, 32}, Case{300, 9600, 32},
                   Case{600, 19200, 32}, Case{1200, 4800, 4}, Case{1023, 32736, 32}}) {
        std::uint32_t n = 0, d = 0;
        ResolutionFraction(c.dpi, n, d);
        EXPECT_EQ(n, c.n) << c.dpi;
        EXPECT_EQ(d, c.d) << c.dpi;
    }
}

// libtiff's warnings and errors, collected so that a test can insist on none.
std::string tiffComplaints;
// vsnprintf cuts a longer message to 511 characters; a null module is printed as empty.
void Collect(const char* module, const char* format, va_list args) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    tiffComplaints += std::string(module ? module : "") + ": " + text + "\n";
}

TEST(WriteBlankTiff, LibtiffDecodesAWhitePage) {
    TempDir dir;
    // Both kinds of message go into tiffComplaints until the old handlers are put back after the
    // loop.
    TIFFErrorHandler oldError = TIFFSetErrorHandler(Collect);
    TIFFErrorHandler oldWarning = TIFFSetWarningHandler(Collect);
    struct Case {
        int w, h, dpi;
    };
    for (auto c : {Case{1, 1, 300}, Case{5, 3, 72}, Case{1700, 2000, 300}, Case{2481, 3507, 1200},
                   Case{13, 77, 600}}) {
        tiffComplaints.clear();
        const std::string path = dir / "p.tif";
        ASSERT_EQ(WriteBlankTiff(c.w, c.h, c.dpi, path), 1);
        TIFF* tif = TIFFOpen(path.c_str(), "r");
        ASSERT_NE(tif, nullptr);
        std::uint32_t w = 0, h = 0;
        std::uint16_t bits = 0, compression = 0, photometric = 0, unit = 0;
        float xres = 0, yres = 0;
        char* software = nullptr;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
        TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bits);
        TIFFGetField(tif, TIFFTAG_COMPRESSION, &compression);
        TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
        TIFFGetField(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
        TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres);
        TIFFGetField(tif, TIFFTAG_YRESOLUTION, &yres);
        TIFFGetField(tif, TIFFTAG_SOFTWARE, &software);
        EXPECT_EQ(w, static_cast<std::uint32_t>(c.w));
        EXPECT_EQ(h, static_cast<std::uint32_t>(c.h));
        EXPECT_EQ(bits, 1);
        EXPECT_EQ(compression, COMPRESSION_CCITTFAX4);
        EXPECT_EQ(photometric, PHOTOMETRIC_MINISWHITE);
        EXPECT_EQ(unit, RESUNIT_INCH);
        EXPECT_FLOAT_EQ(xres, static_cast<float>(c.dpi));
        EXPECT_FLOAT_EQ(yres, static_cast<float>(c.dpi));
        EXPECT_STREQ(software, "Lintava");
        // Every pixel of every decoded row is white (a 0 bit in a white-is-zero image).
        Bytes strip(static_cast<std::size_t>(TIFFStripSize(tif)), 0xFF);
        // With rows per strip equal to the height, strip 0 holds the whole page.
        ASSERT_EQ(TIFFReadEncodedStrip(tif, 0, strip.data(), static_cast<tmsize_t>(strip.size())),
                  static_cast<tmsize_t>(strip.size()));
        // Rows are padded to whole bytes, and only the first w bits of each row are counted.
        const std::size_t rowBytes = (static_cast<std::size_t>(c.w) + 7) / 8;
        int black = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) black += (strip[y * rowBytes + x / 8] >> (7 - x % 8)) & 1;
        EXPECT_EQ(black, 0);
        EXPECT_FALSE(TIFFReadDirectory(tif)); // a single page
        TIFFClose(tif);
        EXPECT_EQ(tiffComplaints, "") << c.w << "x" << c.h;
    }
    TIFFSetErrorHandler(oldError);
    TIFFSetWarningHandler(oldWarning);
}

// Paths are taken as they are: quotes belong to the name.
TEST(WriteBlankTiff, ReplacesTheFileOfThatName) {
    TempDir dir;
    // The quotes and the space are part of the file name and must be used as given.
    const std::string path = dir / "\"page\" 1.tif";
    WriteFile(path, std::string(5000, 'x'));
    ASSERT_EQ(WriteBlankTiff(5, 3, 72, path), 1);
    // 234 bytes is the full 5×3 page, so the 5000-byte file was cut to the new length, not partly
    // overwritten.
    EXPECT_EQ(ReadFile(path).size(), 234u);
    // One entry remains, so no second or temporary file was left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(WriteBlankTiff, RefusesWhatItCannotWrite) {
    TempDir dir;
    EXPECT_EQ(WriteBlankTiff(5, 3, 300, dir / "missing/p.tif"), 0);
    // Each side must be between 1 and 65535; 65535 itself is written and read back in the reader
    // test.
    for (auto [w, h] : {std::pair{0, 3}, {5, 0}, {-1, 3}, {65536, 3}, {5, 65536}})
        EXPECT_EQ(WriteBlankTiff(w, h, 300, dir / "p.tif"), 0) << w << "x" << h;
    // None of the refused calls left even a partial p.tif.
    EXPECT_FALSE(std::filesystem::exists(dir / "p.tif"));

    // A disk too full for the page: no cut image passes for a page.
    testsupport::SmallDisk disk(dir / "disk", "16k");
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a small file system here";
    disk.Fill("filler");
    // The 16k file system is full, so the write fails, and the partly written file must be
    // removed.
    EXPECT_EQ(WriteBlankTiff(1000, 2000, 300, dir / "disk/p.tif"), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "disk/p.tif"));
}

TEST(ReadTiffInfo, ReadsBackWhatWasWritten) {
    TempDir dir;
    struct Case {
        int w, h, dpi;
    };
    // 65535 is the largest side accepted, and 72 and 1200 dpi reach both the 256 and the 4
    // denominators.
    for (auto c : {Case{1000, 2000, 300}, Case{65535, 3, 72}, Case{2481, 3507, 1200}, Case{7, 9, 600}}) {
        ASSERT_EQ(WriteBlankTiff(c.w, c.h, c.dpi, dir / "p.tif"), 1);
        int w = 0, h = 0, x = 0, y = 0;
        ASSERT_EQ(ReadTiffInfo(dir / "p.tif", w, h, x, y), 1);
        EXPECT_EQ(std::tuple(w, h, x, y), std::tuple(c.w, c.h, c.dpi, c.dpi));
    }
}

TEST(ReadTiffInfo, ReadsAFileLibtiffWrote) {
    TempDir dir;
    const std::string path = dir / "rgb.tif";
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 70000u); // LONG width
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 2u);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    // X and Y differ so that a reader swapping them would fail.
    TIFFSetField(tif, TIFFTAG_XRESOLUTION, 150.0f);
    TIFFSetField(tif, TIFFTAG_YRESOLUTION, 200.0f);
    Bytes row(70000, 0);
    for (std::uint32_t y = 0; y < 2; ++y) ASSERT_EQ(TIFFWriteScanline(tif, row.data(), y, 0), 1);
    TIFFClose(tif);
    int w = 0, h = 0, x = 0, yres = 0;
    ASSERT_EQ(ReadTiffInfo(path, w, h, x, yres), 1);
    EXPECT_EQ(std::tuple(w, h, x, yres), std::tuple(70000, 2, 150, 200));
}

TEST(ReadTiffInfo, FailsOnFilesItCannotRead) {
    TempDir dir;
    ASSERT_EQ(WriteBlankTiff(1000, 2000, 300, dir / "good.tif"), 1);
    const std::string good = ReadFile(dir / "good.tif");
    std::string bigEndian = good;
    bigEndian[0] = bigEndian[1] = 'M';
    std::string badFraction = good; // X resolution's offset points past the end
    // 262 is the directory, 2 skips its count, 11 × 12 reaches the X resolution entry, 8 its value
    // field and 3 that value's high byte; 0x7f there points far past the 484-byte file.
    badFraction[262 + 2 + 11 * 12 + 8 + 3] = '\x7f';
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each must give 0: nothing at all, plain text, the MM byte-order mark, a header without its
    // directory, a directory cut 4 bytes into its sixth entry, and a resolution offset outside the
    // file.
    const Case cases[] = {
        {"empty", ""},
        {"text", "This is not a TIFF file at all."},
        {"big-endian", bigEndian},
        {"header only", good.substr(0, 8)},
        {"cut in the directory", good.substr(0, 262 + 2 + 5 * 12 + 4)},
        {"fraction beyond the end", badFraction},
    };
    for (const auto& c : cases) {
        WriteFile(dir / "bad.tif", c.bytes);
        int w = 0, h = 0, x = 0, y = 0;
        EXPECT_EQ(ReadTiffInfo(dir / "bad.tif", w, h, x, y), 0) << c.name;
    }
    int w = 0, h = 0, x = 0, y = 0;
    EXPECT_EQ(ReadTiffInfo(dir / "missing.tif", w, h, x, y), 0);
    // A failed read sets all four outputs to -1 rather than leaving the caller's zeros.
    EXPECT_EQ(std::tuple(w, h, x, y), std::tuple(-1, -1, -1, -1));
}

TEST(ReadTiffInfo, UnsetOrOverflowingFractionsStayUnknown) {
    TempDir dir;
    ASSERT_EQ(WriteBlankTiff(10, 3, 300, dir / "p.tif"), 1);
    std::string bytes = ReadFile(dir / "p.tif");
    // For 10×3 the strip is (3 + 31) / 8 = 4 bytes, even, so the directory is at 8 + 4 = 12 and
    // the fractions at 12 + 198 and 12 + 206.
    const std::size_t x = 12 + 198, y = 12 + 206; // both fractions (strip of 4 bytes, no pad)
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
    };
    put(x, 0xFFFFFFFF); // numerator -1
    put(y, 0x80000000); // INT32_MIN over -1 does not fit
    put(y + 4, 0xFFFFFFFF);
    WriteFile(dir / "p.tif", bytes);
    int w = 0, h = 0, xr = 0, yr = 0;
    ASSERT_EQ(ReadTiffInfo(dir / "p.tif", w, h, xr, yr), 1);
    // A fraction that cannot give a resolution yields -1 for that axis only; the read still
    // succeeds and keeps width and height.
    EXPECT_EQ(std::tuple(w, h, xr, yr), std::tuple(10, 3, -1, -1));
    // Y still holds the pair set above; only X is checked again.
    put(x, 600);
    put(x + 4, 0); // zero denominator
    WriteFile(dir / "p.tif", bytes);
    ASSERT_EQ(ReadTiffInfo(dir / "p.tif", w, h, xr, yr), 1);
    EXPECT_EQ(xr, -1);
}

} // namespace
} // namespace decoder
