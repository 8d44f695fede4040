// Composes FineReader work files (versions 6, 10, 15 and 27) section by section,
// so that every branch and every error path of the reader has a small fixture.
//
//   FrfPageSpec page;                       // version 15, one empty page
//   page.version = 27;
//   page.frames.push_back(FrfTextFrameSpec{{FrfTextBlock({u"inter\u00AC", u"national"})}});
//   FrfFile file = BuildFrf(page);
//   file.Save(dir / "page0001.frf");
//   std::string cut = file.TruncatedAt("frame1.block1.boxes", 3);
//
// Every section records a mark (its start offset) under a dotted name; a raw
// override of a section (FrfPageSpec::overrides) replaces its bytes.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace testsupport {

// Little-endian bytes.
class ByteWriter {
  public:
    ByteWriter& U8(unsigned value);
    ByteWriter& U16(unsigned value);
    ByteWriter& U32(uint32_t value);
    ByteWriter& I32(int32_t value) { return U32(static_cast<uint32_t>(value)); }
    ByteWriter& Zeros(std::size_t n) {
        bytes_.append(n, '\0');
        return *this;
    }
    ByteWriter& Raw(const std::string& bytes) {
        bytes_ += bytes;
        return *this;
    }
    // UTF-16LE units, no count.
    ByteWriter& Units(const std::u16string& text);
    // u8 count then the units.
    ByteWriter& ShortText(const std::u16string& text);
    // A u8 count, or 255 followed by a u32.
    ByteWriter& Count(uint32_t n);
    const std::string& Bytes() const { return bytes_; }
    std::size_t Size() const { return bytes_.size(); }

  private:
    std::string bytes_;
};

struct FrfBox {
    uint16_t left = 0, top = 0, right = 0, bottom = 0;
};
struct FrfLine {
    uint32_t left = 0, top = 0, right = 0, bottom = 0, count = 0;
};
struct FrfRect {
    uint32_t left = 0, top = 0, right = 0, bottom = 0;
};

// One paragraph: its units as a work file holds them (U+00AC hyphen mark,
// U+2028 line separator), a box per unit plus the final one, lines, paragraph.
struct FrfBlockSpec {
    std::u16string text;
    std::vector<FrfBox> boxes;
    std::vector<FrfLine> lines;
    FrfRect paragraph;
};

// A block laid out from its lines: each line but the last ends with U+2028; a
// line ending in U+00AC is hyphenated. Characters are charWidth wide, lines
// lineHeight apart, starting at (left, top).
FrfBlockSpec FrfTextBlock(const std::vector<std::u16string>& lines, uint32_t left = 100, uint32_t top = 100,
                          uint32_t charWidth = 20, uint32_t lineHeight = 40);

struct FrfTextFrameSpec {
    std::vector<FrfBlockSpec> blocks;
    std::u16string compoundLanguage = u"English"; // versions 6 to 15
    std::vector<std::u16string> languages = {u"English"};
    std::vector<std::u16string> fonts = {u"Times New Roman"};
    // Version 27: the preamble carries the extended layout, which ends the frame sequence.
    bool extendedLayoutEnd = false;
};

struct FrfPictureFrameSpec {
    std::vector<std::array<int32_t, 4>> items = {{10, 20, 300, 400}};
};

struct FrfTableFrameSpec {
    uint8_t rows = 1, columns = 1;
    std::vector<FrfTextFrameSpec> cells; // one text frame body per cell
};

struct FrfBarcodeFrameSpec {
    std::u16string text = u"4006381333931";
    std::vector<std::u16string> languages; // 0, 1 or 2 texts (count 2 or 3 in the file)
    std::vector<std::u16string> fonts;     // 0, 1 or 2 texts
    uint8_t records = 1;                   // versions 6 and 10
};

struct FrfUnknownFrameSpec {
    uint8_t kind = 2;
};

using FrfFrameSpec = std::variant<FrfTextFrameSpec, FrfPictureFrameSpec, FrfTableFrameSpec,
                                  FrfBarcodeFrameSpec, FrfUnknownFrameSpec>;

struct FrfPageSpec {
    int version = 15;
    // Default: one name; version 27: three names, the second the image path.
    std::optional<std::vector<std::u16string>> names;
    std::u16string imagePath = u"C:\\Scans\\page0001.tif";
    int32_t width = 2480, height = 3508, resolution = 300;
    std::vector<FrfFrameSpec> frames;
    bool trailerExtendedLayout = false; // version 27: the trailer ends with the extended layout
    // Raw bytes for a section by mark name: "header.names", "header.flags",
    // "header.image", "header.data1", "header.data2", "header.directory";
    // "frameN.preamble", "frameN.body", "frameN.end" (text frames), "frameN.picture",
    // "frameN.table", "frameN.cellM", "frameN.barcode"; blocks "frameN.blockK.begin",
    // ".text", ".unknown1", ".boxes", ".mask", ".layout.firstRuns", ".layout.secondRuns",
    // ".layout.rects", ".layout.tail" (in table cells "frameN.cellM.blockK..."); "trailer".
    std::map<std::string, std::string> overrides;
};

struct FrfFile {
    std::string bytes;
    std::map<std::string, std::size_t> marks;

    // Offset of a mark; a test failure when there is none.
    std::size_t At(const std::string& mark) const;
    // The bytes up to mark + extra.
    std::string TruncatedAt(const std::string& mark, std::size_t extra = 0) const;
    // The bytes with one byte changed at mark + extra.
    std::string PatchedAt(const std::string& mark, int64_t extra, uint8_t value) const;
    void Save(const std::string& path) const;
};

FrfFile BuildFrf(const FrfPageSpec& page);

// A small but complete page for each version: two text blocks (English and
// Russian, one word hyphenated over a line end), a picture, a table and a barcode.
FrfPageSpec SampleFrfPage(int version);

// A project folder (made if missing) of one work file per word, page0001.frf on,
// each a 1000 x 1400 page holding its word: pages the size of the test books.
void SaveWordProject(const std::string& folder, const std::vector<std::string>& words);

} // namespace testsupport
