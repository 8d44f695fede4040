/*
 * Builds a three-page DjVu book once per suite from generated Netpbm pages: a bilevel page with no
 * symmetry, four gray bands, and red and blue halves. It uses the cjb2, c44 and djvm tools for
 * this, then runs the djvudecode program on the book and checks its output through separate
 * readers: libtiff, libjpeg, ImageMagick and Ghostscript. Expected pixels are computed in the test
 * itself: Ink and BilevelPage give page 1, Transformed applies quarter turns and mirrors to a
 * reference image, and Near gives lossy formats a tolerance. The book lives in a folder shared by
 * all tests, so tests copy it before changing it, while each test writes its outputs into its own
 * fresh folder.
 */
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <tiffio.h>

#include <filesystem>
#include <memory>

namespace {

using testsupport::CommandResult;
using testsupport::RunCommand;
using testsupport::TempDir;

// PROGRAM_DIR is joined without a separator, so it must already end with one.
const std::string kDecoder = std::string(PROGRAM_DIR) + "decoder/djvudecode";

// An image as one byte per sample, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    // Samples of one pixel are stored next to each other, so an RGB row holds width × 3 bytes.
    int channels = 1;
    std::vector<std::uint8_t> samples;
    // The index is ((y × width) + x) × channels + c, computed in size_t. For example, (5, 2) in a
    // 90-wide gray image is sample 185. There is no range check, so callers check the size first.
    int At(int x, int y, int c = 0) const {
        return samples[(static_cast<std::size_t>(y) * width + x) * channels + c];
    }
    // The defaulted comparison also compares width, height and channels, so equal samples in a
    // differently shaped image still compare unequal.
    bool operator==(const Image&) const = default;
};

// Page 1: a bilevel page without any symmetry, so that every turn and mirror
// gives a different image: a bar at the top left, a post, and a dot.
constexpr int kPageW = 90, kPageH = 60, kPageDpi = 300;
// The three shapes are a 30×12 bar in the top left corner, a 3-wide post from row 20 to the
// bottom, and a 3×3 dot at (70, 45). For example, Ink(41, 59) is true and Ink(41, 19) is false.
bool Ink(int x, int y) {
    return (x < 30 && y < 12) || (x >= 40 && x < 43 && y >= 20) || (x >= 70 && x < 73 && y >= 45 && y < 48);
}
// Ink becomes 0 and paper becomes 255, the same values ReadTiff gives for bilevel pixels, so
// decoded pages can be compared with ==.
Image BilevelPage() {
    Image page{kPageW, kPageH, 1, {}};
    for (int y = 0; y < kPageH; ++y)
        for (int x = 0; x < kPageW; ++x) page.samples.push_back(Ink(x, y) ? 0 : 255);
    return page;
}
// Page 2: four gray bands, left to right; page 3: red left half, blue right half.
constexpr int kBands[] = {40, 100, 160, 220};
// The photo pages are 200×100 pixels at 100 dpi.
constexpr int kPhotoW = 200, kPhotoH = 100, kPhotoDpi = 100;
constexpr std::uint8_t kRed[] = {220, 30, 30}, kBlue[] = {30, 30, 220};

// Writes a binary header (magic, size, maxval 255) followed by sample(x, c) for each pixel and
// channel. The callback gets no row, so all rows are equal. For the bands, x = 120 picks band 120
// × 4 / 200 = 2, which is level 160.
std::string Netpbm(const char* magic, int channels, auto&& sample) {
    std::string data =
        std::string(magic) + "\n" + std::to_string(kPhotoW) + " " + std::to_string(kPhotoH) + "\n255\n";
    for (int y = 0; y < kPhotoH; ++y)
        for (int x = 0; x < kPhotoW; ++x)
            for (int c = 0; c < channels; ++c) data += static_cast<char>(sample(x, c));
    return data;
}

// This is a fatal assertion inside a void helper, so on failure it returns only from RunTool and
// the caller goes on.
void RunTool(const std::vector<std::string>& args) {
    auto r = RunCommand(args);
    ASSERT_EQ(r.exitCode, 0) << args[0] << ": " << r.err;
}

// The pixels a transform must give: the page turned counter-clockwise, then mirrored.
Image Transformed(Image image, int quarterTurns, bool hflip, bool vflip) {
    // Each pass swaps width and height and takes new pixel (x, y) from old pixel (width−1−y, x),
    // which turns the image counter-clockwise. For the 90×60 page, new (0, 0) comes from old (89,
    // 0), the top right corner.
    for (int t = 0; t < quarterTurns; ++t) {
        // The turned image is built with one channel, so Transformed is only right for gray or
        // bilevel images.
        Image turned{image.height, image.width, 1, {}};
        for (int y = 0; y < turned.height; ++y)
            for (int x = 0; x < turned.width; ++x)
                turned.samples.push_back(static_cast<std::uint8_t>(image.At(image.width - 1 - y, x)));
        image = turned;
    }
    // Mirrors read from the turned image and write into a copy, so a pixel is never overwritten
    // before it has been read. Both flips together equal a 180° turn.
    Image out = image;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            out.samples[static_cast<std::size_t>(y) * image.width + x] = static_cast<std::uint8_t>(
                image.At(hflip ? image.width - 1 - x : x, vflip ? image.height - 1 - y : y));
    return out;
}

// The -1 defaults stay only when libtiff cannot open the file. Otherwise the read values replace
// them.
struct TiffInfo {
    Image image;
    int bits = 0;
    int photometric = -1;
    int compression = -1;
    float xres = 0, yres = 0;
};

// Reads a TIFF with libtiff; bilevel pixels come back as 0 (black) or 255.
TiffInfo ReadTiff(const std::string& path) {
    TiffInfo info;
    // TIFFClose runs on every return, including the early failure returns.
    std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFOpen(path.c_str(), "r"), TIFFClose);
    if (!tiff) {
        ADD_FAILURE() << "libtiff cannot open " << path;
        return info;
    }
    // TIFFGetField leaves a variable unchanged when the tag is missing, so these starting values
    // act as defaults. With spp = 1, a file without a samples-per-pixel tag reads as one channel.
    std::uint32_t w = 0, h = 0;
    std::uint16_t bits = 0, spp = 1, photometric = 0, compression = 0;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &h);
    TIFFGetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetField(tiff.get(), TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetField(tiff.get(), TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(tiff.get(), TIFFTAG_XRESOLUTION, &info.xres);
    TIFFGetField(tiff.get(), TIFFTAG_YRESOLUTION, &info.yres);
    info.bits = bits;
    info.photometric = photometric;
    info.compression = compression;
    info.image = {static_cast<int>(w), static_cast<int>(h), spp, {}};
    // libtiff gives the byte length of one decoded row, so the buffer fits either packed bits or
    // bytes.
    std::vector<std::uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize(tiff.get())));
    for (std::uint32_t y = 0; y < h; ++y) {
        if (TIFFReadScanline(tiff.get(), row.data(), y, 0) != 1) {
            ADD_FAILURE() << "libtiff cannot read row " << y << " of " << path;
            return info;
        }
        // Only 1-bit and 8-bit samples are handled. For 1 bit, sample x is bit 7 − x % 8 of byte x
        // / 8, most significant bit first. For example, x = 10 reads bit 5 of byte 1.
        for (std::uint32_t x = 0; x < w * spp; ++x) {
            if (bits == 1) {
                bool set = (row[x / 8] >> (7 - x % 8)) & 1;
                // With min-is-white a set bit is ink. With any other photometric value a clear bit
                // is ink.
                bool black = photometric == PHOTOMETRIC_MINISWHITE ? set : !set;
                info.image.samples.push_back(black ? 0 : 255);
            } else {
                info.image.samples.push_back(row[x]);
            }
        }
    }
    return info;
}

struct JpegInfo {
    Image image;
    // These keep -1 when the file cannot be opened.
    int densityUnit = -1, xDensity = -1, yDensity = -1;
};

JpegInfo ReadJpeg(const std::string& path) {
    JpegInfo info;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        ADD_FAILURE() << "cannot open " << path;
        return info;
    }
    jpeg_decompress_struct jpeg;
    jpeg_error_mgr errors;
    jpeg.err = jpeg_std_error(&errors); // a broken file ends the test program, loudly
    jpeg_create_decompress(&jpeg);
    jpeg_stdio_src(&jpeg, file.get());
    // TRUE makes libjpeg require an image and not just tables.
    jpeg_read_header(&jpeg, TRUE);
    jpeg_start_decompress(&jpeg);
    // In JFIF a density unit of 1 means dots per inch, which the resolution test expects.
    info.densityUnit = jpeg.density_unit;
    info.xDensity = jpeg.X_density;
    info.yDensity = jpeg.Y_density;
    info.image = {static_cast<int>(jpeg.output_width),
                  static_cast<int>(jpeg.output_height),
                  jpeg.output_components,
                  {}};
    // Holds one output row: output_components is 1 for gray output and 3 for colour.
    std::vector<std::uint8_t> row(jpeg.output_width * jpeg.output_components);
    // Reads one scanline per call until libjpeg's row counter reaches the height. The samples are
    // appended in order from top to bottom.
    while (jpeg.output_scanline < jpeg.output_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_read_scanlines(&jpeg, rows, 1);
        info.image.samples.insert(info.image.samples.end(), row.begin(), row.end());
    }
    // The decompressor is finished and destroyed before the FILE is closed by its holder at
    // return.
    jpeg_finish_decompress(&jpeg);
    jpeg_destroy_decompress(&jpeg);
    return info;
}

// ImageMagick's view of a file: its format, size, and pixels as gray or RGB bytes.
std::string Identify(const std::string& path) {
    // The format has no newline, so a single-image file gives exactly "TIFF 90 60" for page 1.
    return RunCommand({"identify", "-format", "%m %w %h", path}).out;
}
Image ReadWithImageMagick(const std::string& path, int channels) {
    int width = 0, height = 0;
    // If identify prints nothing, sscanf leaves both sizes at 0. The size checks in the callers
    // then fail before pixels are read.
    std::sscanf(RunCommand({"identify", "-format", "%w %h", path}).out.c_str(), "%d %d", &width, &height);
    // The gray or RGB choice is the caller's and not the file's: ImageMagick reduces colour to
    // gray or spreads gray over three channels. Eight-bit depth gives one byte per sample,
    // matching Image.
    auto r = RunCommand({IMAGEMAGICK_CONVERT, path, "-depth", "8", channels == 1 ? "gray:-" : "rgb:-"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return {width, height, channels, std::vector<std::uint8_t>(r.out.begin(), r.out.end())};
}
// Ghostscript prints a PostScript file at `dpi` into gray or RGB pixels.
Image ReadWithGhostscript(const std::string& path, int channels, int dpi, const std::string& scratch) {
    // The output name is fixed within the scratch folder, so each call overwrites the last
    // rendering.
    const std::string out = scratch + (channels == 1 ? "/gs.pgm" : "/gs.ppm");
    // -r renders at the page's own resolution, so a 90×60 page stored at 300 dpi comes back as
    // 90×60 pixels.
    auto r = RunCommand({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE",
                         channels == 1 ? "-sDEVICE=pgmraw" : "-sDEVICE=ppmraw", "-r" + std::to_string(dpi),
                         "-o", out, path});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return ReadWithImageMagick(out, channels);
}

// The bound is inclusive. Near(100, 0, 100) is true and Near(101, 0, 100) is false.
bool Near(int value, int expected, int tolerance = 16) {
    return std::abs(value - expected) <= tolerance;
}

class Djvudecode : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite. All tests read the book it builds, so a
    // failure in RunTool here shows up in every test.
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        // The name contains a space. The path is always passed as one argument, and it appears
        // verbatim in an expected error message.
        book_ = *dir_ / "book one.djvu";
        testsupport::WriteFile(*dir_ / "p1.pbm", [] {
            // P4 packs 8 pixels per byte, most significant bit first, with 1 as black and each row
            // padded to whole bytes. A 90-wide row takes 12 bytes, and the last byte has 6 zero
            // padding bits.
            std::string pbm = "P4\n" + std::to_string(kPageW) + " " + std::to_string(kPageH) + "\n";
            for (int y = 0; y < kPageH; ++y)
                for (int x = 0; x < kPageW; x += 8) {
                    int byte = 0;
                    for (int b = 0; b < 8; ++b) byte = byte << 1 | (x + b < kPageW && Ink(x + b, y));
                    pbm += static_cast<char>(byte);
                }
            return pbm;
        }());
        testsupport::WriteFile(*dir_ / "p2.pgm",
                               Netpbm("P5", 1, [](int x, int) { return kBands[x * 4 / kPhotoW]; }));
        testsupport::WriteFile(*dir_ / "p3.ppm", Netpbm("P6", 3, [](int x, int c) {
            return x < kPhotoW / 2 ? kRed[c] : kBlue[c];
        }));
        // cjb2 encodes the bilevel page, c44 encodes the two photo pages, and djvm -c bundles them
        // in this order as pages 1 to 3.
        RunTool({"cjb2", "-dpi", std::to_string(kPageDpi), *dir_ / "p1.pbm", *dir_ / "p1.djvu"});
        RunTool({"c44", "-dpi", std::to_string(kPhotoDpi), *dir_ / "p2.pgm", *dir_ / "p2.djvu"});
        RunTool({"c44", "-dpi", std::to_string(kPhotoDpi), *dir_ / "p3.ppm", *dir_ / "p3.djvu"});
        RunTool({"djvm", "-c", book_, *dir_ / "p1.djvu", *dir_ / "p2.djvu", *dir_ / "p3.djvu"});
    }
    // Deletes the TempDir created in SetUpTestSuite, after the last test.
    static void TearDownTestSuite() { delete dir_; }

    // Decodes `page` with the given options into `name` in a fresh folder of the test.
    CommandResult Decode(int page, const std::vector<std::string>& options, const std::string& name) {
        // Adds tif as the default format right after --layer=all, unless the first option already
        // names a format. A format option must therefore come first in the options.
        std::vector<std::string> args = {kDecoder, "--layer=all"};
        args.insert(args.end(), options.begin(), options.end());
        if (options.empty() || !options[0].starts_with("--output-format"))
            args.insert(args.begin() + 2, "--output-format=tif");
        // The page range, book and output path always come last, in that order.
        args.push_back("--page-range=" + std::to_string(page));
        args.push_back(book_);
        args.push_back(out_ / name);
        return RunCommand(args);
    }
    std::string Out(const std::string& name) const { return out_ / name; }

    static TempDir* dir_;
    static std::string book_;
    // gtest builds a new fixture for each test, so each test gets its own empty output folder.
    TempDir out_;
};
TempDir* Djvudecode::dir_ = nullptr;
std::string Djvudecode::book_;

TEST_F(Djvudecode, EveryFormatOpensInARealReader) {
    const Image bilevel = BilevelPage();
    struct Case {
        std::string format, magick; // ImageMagick's name for what it found
        int page;
        int channels;
    };
    // The channel count is what the reader is asked for. PGM and PBM of the colour page hold only
    // one channel, PNM picks PBM or PPM by page, and PostScript has no ImageMagick name because
    // Ghostscript reads it.
    const Case cases[] = {
        {"tif", "TIFF", 1, 1},  {"tif", "TIFF", 3, 3},  {"bmp", "BMP3", 1, 1}, {"bmp", "BMP3", 3, 3},
        {"jpeg", "JPEG", 1, 1}, {"jpeg", "JPEG", 3, 3}, {"pnm", "PBM", 1, 1},  {"pnm", "PPM", 3, 3},
        {"pgm", "PGM", 1, 1},   {"pgm", "PGM", 3, 1},   {"pbm", "PBM", 1, 1},  {"pbm", "PBM", 3, 1},
        {"pict", "PICT", 1, 1}, {"pict", "PICT", 3, 3}, {"ps", "", 1, 1},      {"ps", "", 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format + " page " + std::to_string(c.page));
        const std::string name = "page" + std::to_string(c.page) + "." + c.format;
        auto run = Decode(c.page, {"--output-format=" + c.format}, name);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // A successful run must print nothing on either stream.
        EXPECT_EQ(run.out + run.err, "");
        const int w = c.page == 1 ? kPageW : kPhotoW, h = c.page == 1 ? kPageH : kPhotoH;
        const int dpi = c.page == 1 ? kPageDpi : kPhotoDpi;
        Image image;
        if (c.format == "ps") {
            // Rendering at the page's own dpi makes the raster match the expected pixel size.
            image = ReadWithGhostscript(Out(name), c.channels, dpi, out_.Path().string());
        } else {
            // The format and size are checked through identify even for TIFF and JPEG, whose
            // pixels are read again below.
            EXPECT_EQ(Identify(Out(name)), c.magick + " " + std::to_string(w) + " " + std::to_string(h));
            image = ReadWithImageMagick(Out(name), c.channels);
        }
        // TIFF and JPEG pixels are taken from libtiff and libjpeg, replacing what ImageMagick
        // returned.
        if (c.format == "tif") image = ReadTiff(Out(name)).image;
        if (c.format == "jpeg") image = ReadJpeg(Out(name)).image;
        // The sizes are checked before any At call, so the comparisons below stay inside the
        // samples.
        ASSERT_EQ(image.width * image.height * image.channels, w * h * c.channels);
        ASSERT_EQ(image.samples.size(), static_cast<std::size_t>(w * h * c.channels));
        // Lossless formats must give page 1 exactly. JPEG only has to keep each pixel within 100
        // of 0 or 255.
        if (c.page == 1 && c.format != "jpeg") {
            EXPECT_TRUE(image == bilevel);
        } else if (c.page == 1) {
            int off = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) off += !Near(image.At(x, y), bilevel.At(x, y), 100);
            EXPECT_EQ(off, 0);
        } else if (c.channels == 3) {
            for (int ch = 0; ch < 3; ++ch) {
                // Samples at the middle of each half are checked, away from the edge where the
                // colours mix.
                EXPECT_TRUE(Near(image.At(w / 4, h / 2, ch), kRed[ch], 24))
                    << ch << ": " << image.At(w / 4, h / 2, ch);
                EXPECT_TRUE(Near(image.At(3 * w / 4, h / 2, ch), kBlue[ch], 24)) << ch;
            }
        } else if (c.format == "pgm") { // gray: red is lighter than blue
            // The red half must be more than 10 levels above the blue half and still below 140.
            EXPECT_GT(image.At(w / 4, h / 2), image.At(3 * w / 4, h / 2) + 10);
            EXPECT_LT(image.At(w / 4, h / 2), 140);
        } else { // pbm: both halves darker than the middle level
            // Reduced to one bit, both coloured halves must come out black.
            EXPECT_EQ(image.At(w / 4, h / 2), 0);
            EXPECT_EQ(image.At(3 * w / 4, h / 2), 0);
        }
    }
}

TEST_F(Djvudecode, TurnsAndMirrorsExactly) {
    const Image page = BilevelPage();
    // The bits of flips select hflip (1) and vflip (2), so all 16 combinations of turn and mirror
    // run.
    for (int turns = 0; turns < 4; ++turns)
        for (int flips = 0; flips < 4; ++flips) {
            const bool h = flips & 1, v = flips & 2;
            std::vector<std::string> options;
            if (h) options.push_back("--hflip");
            if (v) options.push_back("--vflip");
            // --rotate is given in degrees and left out for no turn.
            if (turns) options.push_back("--rotate=" + std::to_string(90 * turns));
            SCOPED_TRACE("turns " + std::to_string(turns) + (h ? " hflip" : "") + (v ? " vflip" : ""));
            auto run = Decode(1, options, "t.tif");
            ASSERT_EQ(run.exitCode, 0) << run.err;
            TiffInfo tif = ReadTiff(Out("t.tif"));
            EXPECT_EQ(tif.bits, 1);
            EXPECT_EQ(tif.compression, COMPRESSION_CCITTFAX4);
            // Transformed turns first and then mirrors, so the decoder must apply its options in
            // that order. The TIFF must also stay 1-bit with CCITT Group 4 compression.
            EXPECT_TRUE(tif.image == Transformed(page, turns, h, v));
        }
    // Colour pixels travel with their orientation too: red ends up on the right.
    auto run = Decode(3, {"--output-format=pnm", "--rotate=180"}, "r.ppm");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Image turned = ReadWithImageMagick(Out("r.ppm"), 3);
    EXPECT_TRUE(Near(turned.At(3 * kPhotoW / 4, kPhotoH / 2, 0), kRed[0], 24));
    EXPECT_TRUE(Near(turned.At(kPhotoW / 4, kPhotoH / 2, 2), kBlue[2], 24));
}

// A page taller and wider than one band of rendering: the bands join without a
// seam in every orientation, and a writer that starts from the bottom (BMP)
// gets the same rows.
TEST_F(Djvudecode, TurnsAndMirrorsAcrossBands) {
    constexpr int w = 1100, h = 2100;
    // The page has diagonal stripes where (7x + 13y) mod 97 < 9, plus a 40×300 block at the top
    // left that breaks their symmetry. For example, (0, 0) is ink.
    const auto ink = [](int x, int y) { return (x * 7 + y * 13) % 97 < 9 || (x < 40 && y < 300); };
    Image page{w, h, 1, {}};
    std::string pbm = "P4\n" + std::to_string(w) + " " + std::to_string(h) + "\n";
    // The expected image and the P4 bytes are built in the same loop. Only real pixels are added
    // to the image, while padding bits stay 0; 1100 pixels take 138 bytes per row.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; x += 8) {
            int byte = 0;
            for (int b = 0; b < 8; ++b) {
                if (x + b < w) page.samples.push_back(ink(x + b, y) ? 0 : 255);
                byte = byte << 1 | (x + b < w && ink(x + b, y));
            }
            pbm += static_cast<char>(byte);
        }
    testsupport::WriteFile(out_ / "tall.pbm", pbm);
    RunTool({"cjb2", out_ / "tall.pbm", out_ / "tall.djvu"});
    struct Case {
        std::vector<std::string> options;
        int turns;
        bool hflip, vflip;
        std::string format;
    };
    // --tobitonal on an already bilevel page must keep the pixels. The BMP cases are read through
    // ImageMagick as gray.
    const Case cases[] = {
        {{}, 0, false, false, "tif"},
        {{"--rotate=90", "--hflip"}, 1, true, false, "tif"},
        {{"--rotate=180", "--vflip"}, 2, false, true, "tif"},
        {{"--rotate=270", "--hflip", "--vflip"}, 3, true, true, "tif"},
        {{"--tobitonal", "--vflip"}, 0, false, true, "tif"},
        {{}, 0, false, false, "bmp"},
        {{"--rotate=90", "--vflip"}, 1, false, true, "bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format + " " + testing::PrintToString(c.options));
        // The arguments are built here because the page is in its own file and not in the shared
        // book, which Decode always uses.
        std::vector<std::string> args = {kDecoder, "--layer=all", "--output-format=" + c.format};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {"--page-range=1", out_ / "tall.djvu", Out("t." + c.format)});
        auto run = RunCommand(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const Image image =
            c.format == "tif" ? ReadTiff(Out("t.tif")).image : ReadWithImageMagick(Out("t.bmp"), 1);
        EXPECT_TRUE(image == Transformed(page, c.turns, c.hflip, c.vflip));
    }
}

// A page may carry its own rotation (set by djvused); the image shows the page as
// every viewer does, as ddjvu renders it, and a requested turn comes on top.
TEST_F(Djvudecode, APagesOwnRotationIsKept) {
    // The shared book is copied into the test's folder, so setting a rotation leaves the original
    // unchanged for other tests.
    const std::string turned = out_ / "turned.djvu";
    std::filesystem::copy_file(book_, turned);
    RunTool({"djvused", turned, "-e", "select 1; set-rotation 1; save"});
    RunTool({"ddjvu", "-format=pbm", "-page=1", turned, out_ / "ddjvu.pbm"});
    // ddjvu's rendering is the reference. Its width equal to the page height shows that the stored
    // rotation is a quarter turn.
    const Image reference = ReadWithImageMagick(out_ / "ddjvu.pbm", 1);
    ASSERT_EQ(reference.width, kPageH); // the reference is turned
    struct Case {
        std::vector<std::string> options;
        int moreTurns;
    };
    // moreTurns counts counter-clockwise quarter turns on top of the reference, so --rotate=90
    // must equal one such turn and --rotate=270 three.
    for (const Case& c : {Case{{}, 0}, Case{{"--rotate=90"}, 1}, Case{{"--rotate=270"}, 3}}) {
        std::vector<std::string> args = {kDecoder, "--layer=all", "--output-format=tif"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {"--page-range=1", turned, Out("t.tif")});
        auto run = RunCommand(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(ReadTiff(Out("t.tif")).image == Transformed(reference, c.moreTurns, false, false))
            << c.moreTurns;
    }
}

TEST_F(Djvudecode, GrayAndBitonalLevels) {
    auto run = Decode(2, {"--togray"}, "g.tif");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    TiffInfo gray = ReadTiff(Out("g.tif"));
    EXPECT_EQ(gray.bits, 8);
    EXPECT_EQ(gray.image.channels, 1);
    // Each band is sampled at its centre, x = 200 × band / 4 + 25. For example, band 2 is read at
    // x = 125.
    for (int band = 0; band < 4; ++band)
        EXPECT_TRUE(Near(gray.image.At(kPhotoW * band / 4 + kPhotoW / 8, kPhotoH / 2), kBands[band]))
            << band << ": " << gray.image.At(kPhotoW * band / 4 + kPhotoW / 8, kPhotoH / 2);

    // Bands darker than the level turn black.
    struct Case {
        std::string option;
        int blackBands;
    };
    // A pixel is black when it is below the level. With bands near 40, 100, 160 and 220, level 70
    // blackens one band and 190 blackens three. The bare option must split them like 128 does.
    for (const auto& c : {Case{"--tobitonal=70", 1}, Case{"--tobitonal", 2}, Case{"--tobitonal=128", 2},
                          Case{"--tobitonal=190", 3}, Case{"--tobitonal=255", 4}, Case{"--tobitonal=1", 0}}) {
        run = Decode(2, {c.option}, "b.tif");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        TiffInfo bitonal = ReadTiff(Out("b.tif"));
        EXPECT_EQ(bitonal.bits, 1) << c.option;
        for (int band = 0; band < 4; ++band)
            EXPECT_EQ(bitonal.image.At(kPhotoW * band / 4 + kPhotoW / 8, kPhotoH / 2),
                      band < c.blackBands ? 0 : 255)
                << c.option << " band " << band;
    }
    // A pixel exactly at the level stays white; one step above the level it turns black.
    const int x = kPhotoW / 4 + kPhotoW / 8, y = kPhotoH / 2, value = gray.image.At(x, y);
    ASSERT_GT(value, 1);
    for (const auto& [level, black] : {std::pair{value, false}, std::pair{value + 1, true}}) {
        run = Decode(2, {"--tobitonal=" + std::to_string(level)}, "e.tif");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(ReadTiff(Out("e.tif")).image.At(x, y), black ? 0 : 255)
            << "level " << level << " at " << value;
    }
    // A colour page reduced to gray has one sample per pixel, red lighter than blue.
    run = Decode(3, {"--output-format=jpeg", "--togray"}, "g.jpeg");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    JpegInfo jpeg = ReadJpeg(Out("g.jpeg"));
    EXPECT_EQ(jpeg.image.channels, 1);
    EXPECT_GT(jpeg.image.At(kPhotoW / 4, kPhotoH / 2), jpeg.image.At(3 * kPhotoW / 4, kPhotoH / 2) + 10);
}

TEST_F(Djvudecode, LayersOfABilevelPage) {
    const Image page = BilevelPage();
    // On a bilevel page, the mask and foreground layers must both reproduce the page exactly.
    for (const char* layer : {"--layer=mask", "--layer=foreground"}) {
        auto run =
            RunCommand({kDecoder, layer, "--output-format=tif", "--page-range=1", book_, Out("l.tif")});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(ReadTiff(Out("l.tif")).image == page) << layer;
    }
    // A bilevel page has no background; a photo page is all background.
    auto run = RunCommand(
        {kDecoder, "--layer=background", "--output-format=tif", "--page-range=1", book_, Out("l.tif")});
    // Exit code 1 comes with one line that names the page and the book path exactly.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "djvudecode: page 1 of " + book_ + " has no background image\n");
    run = RunCommand(
        {kDecoder, "--layer=background", "--output-format=pnm", "--page-range=3", book_, Out("l.ppm")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Only channel 0 of the left half is checked, to show the background carries the red photo.
    Image background = ReadWithImageMagick(Out("l.ppm"), 3);
    EXPECT_TRUE(Near(background.At(kPhotoW / 4, kPhotoH / 2, 0), kRed[0], 24));
}

TEST_F(Djvudecode, SizeAndResolutionInTheHeader) {
    struct Case {
        std::vector<std::string> options;
        int width, height;
        float dpi;
    };
    // The written resolution follows the width ratio. 180 columns from 90 at 300 dpi gives 600,
    // although 100 rows is not twice 60. After a quarter turn, the width comes from the page
    // height.
    const Case cases[] = {
        {{}, kPageW, kPageH, 300},
        {{"--dpi=150"}, kPageW / 2, kPageH / 2, 150},
        {{"--dpi=600"}, kPageW * 2, kPageH * 2, 600},
        {{"--resize=180x100"}, 180, 100, 600},
        {{"--resize=45x80", "--dpi=72"}, 45, 80, 72},
        {{"--rotate=90", "--resize=33x44"}, 33, 44, 165}, // 300 dpi x 33 / 60
        {{"--rotate=270", "--dpi=150"}, kPageH / 2, kPageW / 2, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.options));
        auto run = Decode(1, c.options, "s.tif");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        TiffInfo tif = ReadTiff(Out("s.tif"));
        EXPECT_EQ(tif.image.width, c.width);
        EXPECT_EQ(tif.image.height, c.height);
        EXPECT_FLOAT_EQ(tif.xres, c.dpi);
        EXPECT_FLOAT_EQ(tif.yres, c.dpi);
    }
    // At 50 dpi the 100-dpi photo halves to 100×50, and JFIF stores 50 dots per inch.
    auto run = Decode(3, {"--output-format=jpeg", "--dpi=50"}, "s.jpeg");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    JpegInfo jpeg = ReadJpeg(Out("s.jpeg"));
    EXPECT_EQ(std::tuple(jpeg.image.width, jpeg.image.height), std::tuple(kPhotoW / 2, kPhotoH / 2));
    EXPECT_EQ(std::tuple(jpeg.densityUnit, jpeg.xDensity, jpeg.yDensity), std::tuple(1, 50, 50));
    // The widest colour picture PICT holds.
    run = Decode(3, {"--output-format=pict", "--resize=4095x8"}, "wide.pict");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Identify(Out("wide.pict")), "PICT 4095 8");
    // ImageMagick reads the resolution of a bitmap.
    for (const char* format : {"bmp"}) {
        run = Decode(1, {std::string("--output-format=") + format, "--dpi=150"}, std::string("s.") + format);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // identify is given pixels per inch so the resolution is compared in dpi and rounded. At
        // 150 dpi page 1 is 45×30.
        auto r = RunCommand({"identify", "-units", "PixelsPerInch", "-format",
                             "%w %h %[fx:round(resolution.x)]", Out(std::string("s.") + format)});
        EXPECT_EQ(r.out, "45 30 150") << format;
    }
}

TEST_F(Djvudecode, FailsWithOneLineAndNoImage) {
    TempDir scratch;
    const std::string garbage = scratch / "garbage.djvu";
    // 3000 'G' bytes make a file that cannot be read as DjVu.
    testsupport::WriteFile(garbage, std::string(3000, 'G'));
    const std::string out = scratch / "out.tif";
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    // Exit code 1 is expected for files, pages, layers or sizes that cannot be handled. Exit code
    // 2 is expected for arguments the program refuses before decoding, such as a bad value, a
    // missing page range, an unknown option or a missing output path.
    const Case cases[] = {
        {{"--layer=all", "--output-format=tif", "--page-range=4", book_, out}, 1},
        {{"--layer=all", "--output-format=tif", "--page-range=1", garbage, out}, 1},
        {{"--layer=all", "--output-format=tif", "--page-range=1", scratch / "missing.djvu", out}, 1},
        {{"--layer=all", "--output-format=tif", "--page-range=1", book_, scratch / "no/folder/out.tif"}, 1},
        {{"--layer=all", "--output-format=bmp", "--page-range=1", book_, scratch / "no/folder/out.bmp"}, 1},
        {{"--layer=mask", "--output-format=tif", "--page-range=3", book_, out}, 1},
        {{"--layer=all", "--output-format=tif", "--dpi=6001", "--page-range=1", book_, out}, 2},
        {{"--layer=all", "--output-format=tif", "--resize=20000x30000", "--page-range=3", book_, out}, 1},
        {{"--layer=all", "--output-format=pict", "--resize=4096x8", "--page-range=3", book_, out}, 1},
        {{"--layer=all", "--output-format=tif", "--page-range=0", book_, out}, 2},
        {{"--layer=all", "--output-format=tif", book_, out}, 2},
        {{"--layer=all", "--output-format=gif", "--page-range=1", book_, out}, 2},
        {{"--layer=some", "--output-format=tif", "--page-range=1", book_, out}, 2},
        {{"--layer=all", "--rotate=45", "--page-range=1", book_, out}, 2},
        {{"--layer=all", "--resize=10", "--page-range=1", book_, out}, 2},
        {{"--layer=all", "--tobitonal=256", "--page-range=1", book_, out}, 2},
        {{"--layer=all", "--togray", "--tobitonal", "--page-range=1", book_, out}, 2},
        {{"--layer=all", "--mirror", "--page-range=1", book_, out}, 2},
        {{"--layer=all", "--page-range=1", book_}, 2},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {kDecoder};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto run = RunCommand(args);
        SCOPED_TRACE(testing::PrintToString(c.args));
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_EQ(run.out, "");
        ASSERT_FALSE(run.err.empty());
        // The first newline must be the last character, so the message is exactly one complete
        // line.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        // All cases share the same out path, so this checks that no failing run left a file there.
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

} // namespace
