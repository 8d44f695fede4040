/*
 * Builds byte images of work files from a page spec. ByteWriter appends little-endian values, and
 * FrfTextBlock turns lines of text into the units, boxes and rectangles of one block. Builder
 * writes the header, then each frame through the Frame overload picked by its variant type, then
 * the trailer. It records the start offset of each named section as a mark, and writes a section's
 * override bytes in its place when one is given. The version v_ decides which fields each section
 * holds. FrfFile then cuts or patches the finished bytes at a mark for the error-path tests.
 */
#include "tests/support/frf_builder.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

namespace testsupport {

// Only the low byte is kept: U8(0x1FF) writes 0xFF.
ByteWriter& ByteWriter::U8(unsigned value) {
    bytes_ += static_cast<char>(value & 0xFF);
    return *this;
}

ByteWriter& ByteWriter::U16(unsigned value) {
    // Low byte first: 0x1234 gives 34 12; bits above 16 are lost to the mask in U8.
    return U8(value).U8(value >> 8);
}

ByteWriter& ByteWriter::U32(uint32_t value) {
    // 0x11223344 gives 44 33 22 11.
    return U16(value & 0xFFFF).U16(value >> 16);
}

ByteWriter& ByteWriter::Units(const std::u16string& text) {
    // Two bytes per UTF-16 unit; a character outside the BMP takes two units, so four bytes.
    for (char16_t unit : text) U16(unit);
    return *this;
}

ByteWriter& ByteWriter::ShortText(const std::u16string& text) {
    // The count is in UTF-16 units, not bytes: u"Page 1" writes 6, then 12 bytes.
    return U8(static_cast<unsigned>(text.size())).Units(text);
}

ByteWriter& ByteWriter::Count(uint32_t n) {
    // 255 is the escape byte, so 255 itself takes the long form; 300 gives FF 2C 01 00 00.
    return n < 255 ? U8(n) : U8(255).U32(n);
}

FrfBlockSpec FrfTextBlock(const std::vector<std::u16string>& lines, uint32_t left, uint32_t top,
                          uint32_t charWidth, uint32_t lineHeight) {
    FrfBlockSpec block;
    uint32_t widest = left;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::u16string units = lines[i];
        // Only lines before the last get the separator, so it is counted in its own line's unit
        // count.
        if (i + 1 < lines.size()) units += u'\u2028';
        uint32_t y = top + static_cast<uint32_t>(i) * lineHeight;
        uint32_t x = left;
        for (char16_t unit : units) {
            if (unit == u' ' || unit == u'\u2028') {
                // Separators get a narrow box of their own; blanks are gaps between words.
                block.boxes.push_back({static_cast<uint16_t>(x), static_cast<uint16_t>(y),
                                       static_cast<uint16_t>(x + 1),
                                       static_cast<uint16_t>(y + lineHeight / 2)});
            } else {
                block.boxes.push_back({static_cast<uint16_t>(x), static_cast<uint16_t>(y),
                                       static_cast<uint16_t>(x + charWidth - 2),
                                       static_cast<uint16_t>(y + lineHeight / 2)});
            }
            // Every unit takes a full charWidth slot, so a glyph box of charWidth - 2 leaves a
            // 2-unit gap to the next one.
            x += charWidth;
        }
        // The right edge is the end of the last slot, not of the last box, and the bottom is half
        // a line below the top.
        block.lines.push_back({left, y, x, y + lineHeight / 2, static_cast<uint32_t>(units.size())});
        block.text += units;
        widest = std::max(widest, x);
    }
    // This makes the boxes one more than the units, the n + 1 that the unknown1 and mask sections
    // also write.
    block.boxes.push_back({}); // the terminator's box
    // Unlike the lines, the paragraph spans full line heights: two lines from top 100 end at 180.
    block.paragraph = {left, top, widest, top + static_cast<uint32_t>(lines.size()) * lineHeight};
    return block;
}

// A missing mark adds a non-fatal test failure and gives the file size, so TruncatedAt returns the
// whole file and PatchedAt reports a patch beyond it.
std::size_t FrfFile::At(const std::string& mark) const {
    auto it = marks.find(mark);
    if (it == marks.end()) {
        ADD_FAILURE() << "no mark " << mark;
        return bytes.size();
    }
    return it->second;
}

std::string FrfFile::TruncatedAt(const std::string& mark, std::size_t extra) const {
    // Clamped to the file size, so a large extra keeps every byte.
    return bytes.substr(0, std::min(bytes.size(), At(mark) + extra));
}

std::string FrfFile::PatchedAt(const std::string& mark, int64_t extra, uint8_t value) const {
    std::string patched = bytes;
    // A negative extra reaches bytes before the mark; a result before 0 wraps to a huge size_t and
    // is reported below.
    std::size_t at = static_cast<std::size_t>(static_cast<int64_t>(At(mark)) + extra);
    if (at < patched.size())
        patched[at] = static_cast<char>(value);
    else
        ADD_FAILURE() << "patch beyond the file at " << mark;
    return patched;
}

void FrfFile::Save(const std::string& path) const {
    WriteFile(path, bytes);
}

namespace {

// Keeps a reference to the page spec, which must outlive the Builder.
class Builder {
  public:
    explicit Builder(const FrfPageSpec& page) : page_(page), v_(page.version) {}

    // Frame marks are 1-based ("frame1" is the first frame), and "end" is the total size.
    FrfFile Build() {
        Header();
        for (std::size_t i = 0; i < page_.frames.size(); ++i) {
            std::string name = "frame" + std::to_string(i + 1);
            Mark(name);
            // std::visit calls the Frame overload that matches the frame's variant type.
            std::visit([&](const auto& frame) { Frame(name, frame); }, page_.frames[i]);
        }
        Section("trailer", [&] { Trailer(); });
        // Marks were taken from w_.Size() while writing, so they are already offsets into these
        // bytes.
        file_.bytes = w_.Bytes();
        file_.marks["end"] = file_.bytes.size();
        return file_;
    }

  private:
    // A later mark of the same name overwrites the earlier one.
    void Mark(const std::string& name) { file_.marks[name] = w_.Size(); }

    // Marks the section and writes it, or its raw override.
    void Section(const std::string& name, const std::function<void()>& write) {
        // The mark comes before the choice, so the offset is the same with or without an override;
        // marks set inside write(), such as header.frames, are missing when the section is
        // overridden.
        Mark(name);
        auto it = page_.overrides.find(name);
        if (it != page_.overrides.end())
            w_.Raw(it->second);
        else
            write();
    }

    std::vector<std::u16string> Names() const {
        // Explicit names win for every version; version 27 otherwise carries the image path as its
        // second name.
        if (page_.names) return *page_.names;
        if (v_ == 27) return {u"Project", page_.imagePath, u"Page 1"};
        return {u"Page 1"};
    }

    void Header() {
        // Four tag bytes, then the version as one byte.
        w_.Raw("FR5S").U8(static_cast<unsigned>(v_));
        Section("header.names", [&] {
            auto names = Names();
            w_.U8(static_cast<unsigned>(names.size()));
            for (const auto& name : names) w_.ShortText(name);
        });
        Section("header.flags", [&] {
            // Version 6 writes 10 bytes here, version 10 also 10, and versions 15 and 27 write 12
            // because of the last u16.
            if (v_ == 6) {
                // u16 0, u16, x = 0, y = 0, 0, 0, no text, 0
                w_.U16(0).U16(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0);
                return;
            }
            w_.U16(0).U16(0).U8(0).U8(0).U8(0); // a, b, c
            w_.U8(0);                           // d
            w_.U8(0);                           // e
            w_.U8(0);                           // f
            if (v_ != 10) w_.U16(0);
        });
        Section("header.image", [&] {
            // Version 27 has no image path here; it travels in the names instead.
            if (v_ == 27) {
                w_.U8(1).U8(1).U8(0).Zeros(4).U8(0).U8(0);
            } else {
                w_.ShortText(page_.imagePath);
            }
        });
        Section("header.data1", [&] { w_.Zeros(10).Zeros(17); });
        Section("header.data2",
                [&] { w_.Zeros(10).I32(page_.width).I32(page_.height).I32(page_.resolution); });
        Section("header.directory", [&] {
            // Every version but 6 starts with a u32.
            if (v_ != 6) w_.U32(0);
            w_.U8(1);
            // The frame count sits at header.frames, followed by one kind byte per frame.
            Mark("header.frames");
            w_.Count(static_cast<uint32_t>(page_.frames.size()));
            for (const auto& frame : page_.frames) w_.U8(Kind(frame));
        });
    }

    static uint8_t Kind(const FrfFrameSpec& frame) {
        // Kinds follow the order of the FrfFrameSpec alternatives (text 0, picture 1, table 3,
        // barcode 4), so reordering the variant changes the bytes.
        switch (frame.index()) {
        case 0:
            return 0;
        case 1:
            return 1;
        case 2:
            return 3;
        case 3:
            return 4;
        default:
            return std::get<FrfUnknownFrameSpec>(frame).kind;
        }
    }

    // ---- text frames ----

    void Frame(const std::string& name, const FrfTextFrameSpec& frame) {
        Section(name + ".preamble", [&] { TextPreamble(frame); });
        // The extended layout at the end of the preamble ends the frame, so no body follows.
        if (frame.extendedLayoutEnd && v_ == 27) return;
        Section(name + ".body", [&] { TextBody(name, frame, false); });
    }

    void TextPreamble(const FrfTextFrameSpec& frame) {
        if (v_ == 27) w_.U8(4).Zeros(2);                   // a = 4
        // The zero run is 40 bytes for version 27, 25 for version 6 and 27 for the others.
        w_.U8(0).Zeros(v_ == 27 ? 40 : v_ == 6 ? 25 : 27); // b = 0
        w_.U32(0);                                         // n = 0
        if (v_ != 27) {
            w_.Zeros(7);
            return;
        }
        w_.U8(0); // c = 0
        if (!frame.extendedLayoutEnd) {
            w_.U8(0).Zeros(7); // e = 0
            w_.U8(0).U8(0);    // m = 0, one ignored byte
            return;
        }
        // e = 2, f = 2: 1, h = 0, u32; i = 0; u32; 0; then k (j != 0), 20k + 21 bytes, 11, 29, name
        w_.U8(2).U8(2).U8(1).U32(0).U32(0);
        w_.U8(0).U32(0).U8(0);
        w_.U16(1).Zeros(20).Zeros(21).U8(11).U8(29).Raw("TextLayout.ExtendedLayoutInfo");
    }

    void TextBody(const std::string& name, const FrfTextFrameSpec& frame, bool inTableCell) {
        // Only versions before 27 have the compound language.
        if (v_ != 27) w_.ShortText(frame.compoundLanguage);
        w_.Zeros(5);
        w_.U32(static_cast<uint32_t>(frame.languages.size()));
        for (const auto& language : frame.languages) w_.ShortText(language);
        w_.U32(static_cast<uint32_t>(frame.fonts.size()));
        for (const auto& font : frame.fonts) w_.ShortText(font);
        // The block count is one byte, while the languages and fonts have u32 counts.
        w_.U8(static_cast<unsigned>(frame.blocks.size()));
        for (std::size_t b = 0; b < frame.blocks.size(); ++b)
            Block(name + ".block" + std::to_string(b + 1), frame.blocks[b]);
        Section(name + ".end", [&] {
            // Version 6 ends with its own five bytes; the others write nine bytes, to which
            // version 27 adds 17, and 18 outside table cells.
            if (v_ == 6) {
                w_.U8(7).U8(7).U8(7).U16(0);
                return;
            }
            w_.U8(0).U8(0).U8(0).U8(0).U8(0).U32(0);
            if (v_ != 27) return;
            w_.Zeros(16).U8(6); // t = 6: a closing 1, which table cells leave out
            if (!inTableCell) w_.U8(1);
        });
    }

    void Block(const std::string& name, const FrfBlockSpec& block) {
        const auto n = static_cast<uint32_t>(block.text.size());
        // The block mark and its .begin mark share one offset.
        Mark(name);
        Section(name + ".begin", [&] {
            if (v_ != 6) {
                w_.U8(4).Zeros(33).U32(0).Zeros(2);
                return;
            }
            w_.Zeros(64);
            // In version 6 an empty block carries eight more bytes.
            if (n == 0) w_.U8(0).U32(0).Zeros(3); // x = 0, y = 0
        });
        // n counts UTF-16 units, separators and hyphen marks included.
        Section(name + ".text", [&] { w_.Count(n).Units(block.text); });
        BlockTail(name, n, block.boxes, block.lines, block.paragraph);
    }

    // Sections 3 to 6, shared with barcodes.
    void BlockTail(const std::string& name, uint32_t n, const std::vector<FrfBox>& boxes,
                   const std::vector<FrfLine>& lines, const FrfRect& paragraph) {
        // The n + 1 matches the box count with the terminator.
        Section(name + ".unknown1", [&] { w_.U32(n + 1).U32(1).Zeros(v_ == 27 ? 59 : 36); });
        Section(name + ".boxes", [&] {
            w_.U32(static_cast<uint32_t>(boxes.size()));
            // Eight bytes per box, in the order left, top, right, bottom.
            for (const auto& box : boxes) w_.U16(box.left).U16(box.top).U16(box.right).U16(box.bottom);
            if (v_ != 27)
                w_.U8(0);
            else
                w_.U32(0).Zeros(3).Zeros(5); // no second table
        });
        Section(name + ".mask", [&] {
            // n + 1 zero bytes after the count; version 27 writes them twice.
            w_.U32(n + 1).Zeros(n + 1);
            if (v_ == 27) w_.Zeros(n + 1);
        });
        // Layout's first section, firstRuns, starts at this same offset.
        Mark(name + ".layout");
        Layout(name, n, lines, paragraph);
    }

    void Layout(const std::string& name, uint32_t n, const std::vector<FrfLine>& lines,
                const FrfRect& paragraph) {
        Section(name + ".layout.firstRuns", [&] { // one run over the whole text
            w_.U32(n);
            // Empty text has a count of 0 and no run.
            if (n == 0)
                w_.U32(0);
            else if (v_ == 6 || v_ == 10)
                w_.U32(1).U32(n).U32(0);
            else
                w_.U32(1).U32(n).Zeros(14);
        });
        Section(name + ".layout.secondRuns", [&] {
            // Version 6 writes nothing in this section, though its mark is still recorded.
            if (v_ == 10) {
                w_.U32(n).U32(1).U32(n).Zeros(14);
            } else if (v_ == 15 || v_ == 27) {
                w_.U32(n).U32(1).U32(n).U8(0).U8(0).U8(0).U8(0);
                if (v_ == 15) {
                    w_.U32(n).U32(1).U32(n).U8(0);
                    w_.U32(n).U32(0); // m = 0
                } else {
                    w_.U8(0).U8(0).Zeros(3); // z = 0
                    w_.U32(n).U8(0).U8(0).U32(n);
                    if (n == 0)
                        w_.U32(0);
                    else
                        w_.U32(1).U32(n).U8(0);
                }
            }
        });
        Section(name + ".layout.rects", [&] {
            // One byte for the line count; each line takes 24 bytes, or 28 in version 27.
            w_.U8(static_cast<unsigned>(lines.size()));
            for (const auto& line : lines) {
                w_.U32(line.left).U32(line.top).U32(line.right).U32(line.bottom).U32(0).U32(line.count);
                if (v_ == 27) w_.Zeros(4);
            }
            // Inside the rects section, so this mark is missing when rects is overridden.
            Mark(name + ".layout.paragraph");
            w_.U32(paragraph.left).U32(paragraph.top).U32(paragraph.right).U32(paragraph.bottom);
        });
        Section(name + ".layout.tail", [&] {
            // Version 6 has no tail; versions 10 and 15 differ only in the value 2 or 1.
            if (v_ == 10 || v_ == 15) {
                uint32_t mark = v_ == 10 ? 2 : 1;
                w_.U32(mark).U32(1).U32(mark).Zeros(32);
                w_.U32(0).U8(0).U8(0).Zeros(4);
            } else if (v_ == 27) {
                w_.U32(0).Zeros(24).U8(2).U8(0);
            }
        });
    }

    // ---- picture frames ----

    void Frame(const std::string& name, const FrfPictureFrameSpec& frame) {
        Section(name + ".picture", [&] {
            // Versions 6 and 10 write no items, so the spec's items only reach versions 15 and 27.
            if (v_ == 6 || v_ == 10) {
                w_.U8(0).U8(0).Zeros(v_ == 10 ? 27 : 25);
                w_.U32(0);
            } else {
                w_.U8(2).Zeros(2).U32(0).U16(0).Zeros(6).U32(0).U8(0).U8(0).Zeros(26);
                if (v_ == 27) w_.Zeros(16);
                w_.U32(static_cast<uint32_t>(frame.items.size()));
                for (const auto& item : frame.items)
                    for (int32_t value : item) w_.I32(value);
                if (v_ == 27) w_.U8(0).U8(0); // d = 0, e = 0
            }
            w_.Zeros(4);
        });
    }

    // ---- table frames ----

    void Frame(const std::string& name, const FrfTableFrameSpec& frame) {
        Section(name + ".table", [&] {
            if (v_ == 27) w_.U8(2).Zeros(2);
            w_.U8(0).U8(0).Zeros(v_ == 27 ? 39 : 25);
            w_.U32(0);
            if (v_ == 27) w_.U8(0).U8(2).U8(2).U8(1).U32(0).U32(0).U8(0); // c = 0, 2, e = 2
            // The cell count goes in with Count, apart from rows and columns, which are single
            // bytes.
            w_.U32(0).U8(frame.rows).U8(frame.columns).Count(static_cast<uint32_t>(frame.cells.size()));
            int64_t grid =
                int64_t{frame.rows} * (frame.columns + 8) - 1 + int64_t{frame.columns} * (frame.rows + 8);
            w_.Zeros(static_cast<std::size_t>(std::max<int64_t>(grid, 0)));
        });
        for (std::size_t i = 0; i < frame.cells.size(); ++i) {
            std::string cell = name + ".cell" + std::to_string(i + 1);
            Section(cell, [&] {
                w_.U8(0);
                // The first cell's header differs from those of the later cells.
                if (i == 0) {
                    w_.U8(2).U8(0).Zeros(22); // y = 2
                } else {
                    w_.U8(0).Zeros(v_ == 6 ? 27 : v_ == 27 ? 23 : 22);
                    if (v_ == 27) w_.U8(0);
                }
            });
            // Cells pass true, so in version 27 their end section has no closing 1.
            TextBody(cell, frame.cells[i], true);
        }
        Mark(name + ".tableEnd");
        w_.Zeros(v_ == 27 ? 5 : 4);
    }

    // ---- barcode frames ----

    void Frame(const std::string& name, const FrfBarcodeFrameSpec& frame) {
        Section(name + ".barcode", [&] {
            w_.U8(0);
            if (v_ == 6 || v_ == 10)
                w_.U8(0).Zeros(v_ == 10 ? 27 : 25);
            else
                w_.Zeros(v_ == 15 ? 24 : 40).U32(0xFFFFFFFF);
            w_.U32(0);
            if (v_ == 27)
                w_.U8(0).U8(2).U8(4).U8(0);
            else
                w_.Zeros(6);
            w_.Zeros(5);
            // An empty list gives 0, and one or two languages give 2 or 3.
            w_.U8(frame.languages.empty() ? 0 : static_cast<unsigned>(frame.languages.size() + 1)).U32(0);
            for (const auto& language : frame.languages) w_.ShortText(language);
            w_.U32(static_cast<uint32_t>(frame.fonts.size()));
            for (const auto& font : frame.fonts) w_.ShortText(font);
        });
        // Versions 15 and 27 carry the text inline with a one-byte count and end with a block tail
        // instead of records.
        if (v_ == 15 || v_ == 27) {
            const auto k = static_cast<uint32_t>(frame.text.size());
            w_.Zeros(41).U8(k).Units(frame.text);
            // Laid out as one line at (50, 50), so the tail has k + 1 boxes.
            FrfBlockSpec block = FrfTextBlock({frame.text}, 50, 50);
            BlockTail(name + ".block", k, block.boxes, block.lines, block.paragraph);
            w_.Zeros(9);
            return;
        }
        w_.U8(frame.records);
        // Each record is 195 bytes: a u32 of 1 and 191 zeros.
        for (int i = 0; i < frame.records; ++i) w_.U32(1).Zeros(191);
        Section(name + ".end", [&] {
            if (v_ == 10)
                w_.U8(255).U32(0xFFFF).U32(0);
            else
                w_.U8(3).U8(3).U8(3).U16(0);
        });
    }

    // An unknown frame has only its kind byte in the directory and no bytes here.
    void Frame(const std::string&, const FrfUnknownFrameSpec&) {}

    // ---- trailer ----

    void Trailer() {
        w_.U8(0).U8(0); // no end-of-frames records
        if (v_ == 15 || v_ == 27) {
            Mark("trailer.block");
            // Versions 15 and 27 add 18 bytes here.
            w_.Zeros(16).U8(0).U8(0);
        }
        if (v_ == 27) {
            Mark("trailer.layout");
            if (page_.trailerExtendedLayout)
                w_.U8(11).U8(29).Raw("TextLayout.ExtendedLayoutInfo");
            else
                w_.U8(0).U8(0);
        }
        Mark("trailer.end");
        // A fixed u32, then the same four tag bytes as at the start of the header.
        w_.U32(0xB80875BC).Raw("FR5S");
    }

    const FrfPageSpec& page_;
    const int v_;
    ByteWriter w_;
    FrfFile file_;
};

} // namespace

FrfFile BuildFrf(const FrfPageSpec& page) {
    // The Builder lives only for this call, so the page spec only needs to outlive the call.
    return Builder(page).Build();
}

FrfPageSpec SampleFrfPage(int version) {
    FrfPageSpec page;
    page.version = version;
    FrfTextFrameSpec text;
    // The first line ends in U+00AC, so "inter" and "national" are one word split over the line
    // end.
    text.blocks.push_back(FrfTextBlock({u"The inter\u00AC", u"national page"}, 100, 100));
    text.blocks.push_back(FrfTextBlock({u"Привет, мир"}, 100, 300));
    page.frames.push_back(text);
    page.frames.push_back(FrfPictureFrameSpec{});
    FrfTableFrameSpec table;
    table.rows = 1;
    table.columns = 2;
    FrfTextFrameSpec name, value;
    name.blocks.push_back(FrfTextBlock({u"Name"}, 100, 600));
    value.blocks.push_back(FrfTextBlock({u"Value"}, 400, 600));
    // The cells are laid out at 100 and 400 on the same row.
    table.cells = {name, value};
    page.frames.push_back(table);
    page.frames.push_back(FrfBarcodeFrameSpec{});
    return page;
}

void SaveWordProject(const std::string& folder, const std::vector<std::string>& words) {
    std::filesystem::create_directories(folder);
    for (std::size_t i = 0; i < words.size(); ++i) {
        FrfPageSpec page;
        page.width = 1000;
        page.height = 1400;
        // Each byte of a word becomes one UTF-16 unit, which matches the text only for ASCII
        // words.
        const std::u16string text(words[i].begin(), words[i].end());
        // Only the blocks are set; the languages and fonts keep their defaults, and the block
        // starts at (100, 100).
        page.frames.push_back(FrfTextFrameSpec{{FrfTextBlock({text})}});
        char file[32];
        // The 1-based index is padded to four digits: the twelfth word goes to page0012.frf.
        std::snprintf(file, sizeof file, "page%04zu.frf", i + 1);
        BuildFrf(page).Save(folder + "/" + file);
    }
}

} // namespace testsupport
