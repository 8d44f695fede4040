// Frames: text frame preambles and ends, picture, table and barcode frames, and
// the frame loop's report of the frame that failed.
#include "tests/engine/frf_reader_fixture.h"

using namespace enginetest;
using namespace testsupport;

namespace {

// True when part occurs anywhere in text. The script checks below search for a quoted word
// followed by ")", so only a whole word entry matches.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Builds a page of the given version that holds exactly these frames in this order. Every other
// page field keeps its default.
FrfPageSpec Frames(int version, std::vector<FrfFrameSpec> frames) {
    FrfPageSpec page;
    page.version = version;
    page.frames = std::move(frames);
    return page;
}

// A text frame with one block holding the given text. The tests look for that text, quoted, in the
// script.
FrfTextFrameSpec TextFrame(const std::u16string& text) {
    FrfTextFrameSpec frame;
    frame.blocks.push_back(FrfTextBlock({text}));
    return frame;
}

// A version-27 preamble from its variable parts.
std::string Preamble27(const std::string& a, const std::string& c, const std::string& e) {
    // The fixed bytes keep their order: a's bytes, a zero byte, 40 zero bytes and a zero u32, then
    // c and e as given, then 1, two zero bytes and 0.
    return a + ByteWriter().U8(0).Zeros(40).U32(0).Bytes() + c + e +
           ByteWriter().U8(1).Zeros(2).U8(0).Bytes();
}

// a = 4 with its two following zero bytes. This is the a used while c and e vary.
const std::string kA4 = ByteWriter().U8(4).Zeros(2).Bytes();
// c = 0 alone, the c used while a and e vary.
const std::string kC0 = ByteWriter().U8(0).Bytes();
// e = 0 followed by seven zero bytes, the e used while a and c vary.
const std::string kE0 = ByteWriter().U8(0).Zeros(7).Bytes();
// e = 2: the record chosen by f, then i = 1 with its two bytes, a u32, 0, j = 0, 0.
std::string E2(const std::string& f) {
    // f is spliced in raw, so each case supplies both the selector byte and the record it chooses.
    return ByteWriter().U8(2).Raw(f).U8(1).Zeros(2).U32(0).U8(0).U8(0).U8(0).Bytes();
}

} // namespace

// Every accepted variant must leave the frame readable, so its "ok" text reaches the script. Every
// rejected variant fails inside the text frame.
TEST_F(FrfReaderTest, Version27PreambleVariantsReadThrough) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each name lists the selector values its bytes set. After each selector come exactly the
    // bytes that value's branch consumes, so a branch that read too much or too little would
    // misplace the text.
    const Case cases[] = {
        {"a=2", Preamble27(ByteWriter().U8(2).Zeros(22).U32(1).Zeros(16).Zeros(2).Bytes(), kC0, kE0)},
        {"c=1", Preamble27(kA4, ByteWriter().U8(1).U8(3).Zeros(3).Bytes(), kE0)},
        {"c=4", Preamble27(kA4, ByteWriter().U8(4).Zeros(232).Bytes(), kE0)},
        {"f=3",
         Preamble27(kA4, kC0, E2(ByteWriter().U8(3).U8(2).Zeros(2).U8(1).U32(1).Zeros(13).U32(0).Bytes()))},
        {"f=5", Preamble27(kA4, kC0, E2(ByteWriter().U8(5).U8(0).U8(1).U32(0).U32(0).Bytes()))},
        {"f=4 g=1", Preamble27(kA4, kC0, E2(ByteWriter().U8(4).U8(1).U32(2).Zeros(26).Zeros(4).Bytes()))},
        {"f=2", Preamble27(kA4, kC0, E2(ByteWriter().U8(2).U8(1).U32(1).Zeros(13).U32(0).Bytes()))},
        // g = 38 is given back and counts the units that follow.
        {"f=4 g=38",
         Preamble27(kA4, kC0, ByteWriter().U8(2).U8(4).U8(38).Zeros(76).U32(0).U8(0).U8(0).U8(0).Bytes())},
    };
    // The same one-frame page is read each time, with only frame 1's preamble replaced.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrfPageSpec page = Frames(27, {TextFrame(u"ok")});
        page.overrides["frame1.preamble"] = c.bytes;
        FrfOutcome outcome = Read(page);
        EXPECT_EQ(outcome.page.status, engine::FRF_OK);
        // The closing quote and parenthesis show the word was written as a complete entry, not
        // merely present in some other token.
        EXPECT_TRUE(Contains(outcome.script, "\"ok\")"));
    }
    // Values outside the accepted sets. Each case ends right after the byte that is rejected.
    const Case bad[] = {
        {"a=3", Preamble27(ByteWriter().U8(3).Bytes(), kC0, kE0)},
        {"c=2", Preamble27(kA4, ByteWriter().U8(2).Bytes(), kE0)},
        {"e=1", Preamble27(kA4, kC0, ByteWriter().U8(1).Bytes())},
        {"f=6", Preamble27(kA4, kC0, E2(ByteWriter().U8(6).Bytes()))},
        {"f=4 g=2", Preamble27(kA4, kC0, E2(ByteWriter().U8(4).U8(2).Bytes()))},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        FrfPageSpec page = Frames(27, {TextFrame(u"ok")});
        page.overrides["frame1.preamble"] = c.bytes;
        FrfOutcome outcome = Read(page);
        EXPECT_EQ(outcome.page.status, engine::FRF_BAD_FORMAT);
        // A bad a is reported at step 80 and every later selector at 81, so the counter tells
        // which part of the preamble failed.
        EXPECT_EQ(outcome.page.frames.step, c.name == std::string("a=3") ? 80 : 81);
        EXPECT_STREQ(outcome.page.frames.label, "Text Frame:");
    }
}

// A text frame flagged as the extended-layout end stops the frame loop with FRF_LAST_FRAME, while
// the page itself stays FRF_OK.
TEST_F(FrfReaderTest, ExtendedLayoutInAPreambleEndsThePage) {
    FrfTextFrameSpec ending;
    ending.extendedLayoutEnd = true;
    // Three frames. The middle one carries the end marker.
    FrfPageSpec page = Frames(27, {TextFrame(u"first"), ending, TextFrame(u"never")});
    FrfFile file = BuildFrf(page);
    // Whatever follows is not read: neither the third frame nor the trailer.
    std::string bytes = file.TruncatedAt("frame3") + std::string(5, '\xEE');
    FrfOutcome outcome = Read(bytes);
    EXPECT_EQ(outcome.page.status, engine::FRF_OK);
    // frameIndex counts from zero, so 1 is the frame carrying the marker, not the unread third
    // one.
    EXPECT_EQ(outcome.page.frames.status, engine::FRF_LAST_FRAME);
    EXPECT_EQ(outcome.page.frames.frameIndex, 1);
    EXPECT_TRUE(Contains(outcome.script, "\"first\")"));
    EXPECT_FALSE(Contains(outcome.script, "never"));

    // A different name is a bad format.
    bytes[file.At("frame3") - 1] = 'X';
    EXPECT_EQ(Read(bytes).page.status, engine::FRF_BAD_FORMAT);
}

// Version 27 ends share a fixed prefix and then a selector t. Version 6 ends are three bytes that
// must agree, followed by a u16 that must be 0.
TEST_F(FrfReaderTest, TextFrameEndVariants) {
    struct Case {
        const char* name;
        int version;
        std::string bytes;
        int result;
    };
    // Five zero bytes, a u32 of 1 and 24 zero bytes: the part of every v27 end that comes before
    // t.
    const std::string common = ByteWriter().Zeros(5).U32(1).Zeros(8).Zeros(16).Bytes();
    // t=7 reads a count (2), skips that many bytes, then needs its closing 1. t=8 given only its
    // count fails on the missing 1, and t=3 is not accepted. Version 6 fails on 4, 4, 5 and on a
    // final u16 of 1.
    const Case cases[] = {
        {"v27 t=7 with a counted skip", 27, common + ByteWriter().U8(7).U8(2).Zeros(2).U8(1).Bytes(),
         engine::FRF_OK},
        {"v27 t=0", 27, common + ByteWriter().U8(0).Bytes(), engine::FRF_OK},
        {"v27 t=8 without the closing 1", 27, common + ByteWriter().U8(8).U8(2).Bytes(),
         engine::FRF_BAD_FORMAT},
        {"v27 t=3", 27, common + ByteWriter().U8(3).Bytes(), engine::FRF_BAD_FORMAT},
        {"v6 mismatched repeat", 6, ByteWriter().U8(4).U8(4).U8(5).U16(0).Bytes(), engine::FRF_BAD_FORMAT},
        {"v6 last u16", 6, ByteWriter().U8(4).U8(4).U8(4).U16(1).Bytes(), engine::FRF_BAD_FORMAT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrfPageSpec page = Frames(c.version, {TextFrame(u"ok")});
        // Only the end of frame 1 is replaced. Its preamble and text come from the builder.
        page.overrides["frame1.end"] = c.bytes;
        EXPECT_EQ(Read(page).page.status, c.result);
    }
}

// Picture frames add nothing to the script. They write their items to the picture dump when a dump
// stream is open.
TEST_F(FrfReaderTest, PictureFramesWriteTheDump) {
    FrfPictureFrameSpec three;
    three.items = {{1, 2, 3, 4}, {-5, 6, 7, 8}, {9, 10, 11, 12}};
    // The same expected header serves both loop passes, so version 27 also prints v.15. The header
    // carries the item count and the context's workPath.
    const std::string header = "\nPicture Frame v.15: items = 3, file = \"C:/work/page0001.frf\"";
    // Each item is one line of four numbers indented by four spaces, and negatives keep their
    // sign.
    const std::string items = "\n    1 2 3 4\n    -5 6 7 8\n    9 10 11 12";
    for (int version : {15, 27}) {
        // The text frame after the picture can only be found if the picture frame was consumed to
        // its exact end.
        FrfOutcome outcome = Read(Frames(version, {three, TextFrame(u"after")}));
        EXPECT_EQ(outcome.page.status, engine::FRF_OK) << version;
        EXPECT_EQ(outcome.pictures, header + items) << version;
        EXPECT_TRUE(Contains(outcome.script, "\"after\")"));
    }
    // Version 10 writes only the header line, once per frame, with no count, file or items.
    EXPECT_EQ(Read(Frames(10, {three, three})).pictures, "\nPicture Frame v.10\nPicture Frame v.10");

    // With the dump closed the frames are read the same way.
    dumpPictures = false;
    // Read now passes a null dump stream, and the text after the picture must still be found.
    FrfOutcome closed = Read(Frames(15, {three, TextFrame(u"after")}));
    EXPECT_EQ(closed.page.status, engine::FRF_OK);
    EXPECT_TRUE(Contains(closed.script, "\"after\")"));
}

// d=0 is accepted with e=2 followed by 4, and rejected with e=1 or with a 3 after e=2. d=1 is
// accepted with h=0 and h=2, and d=2 is rejected.
TEST_F(FrfReaderTest, Version27PictureEndVariants) {
    struct Case {
        const char* name;
        std::string end;
        int result;
    };
    const Case cases[] = {
        {"d=0 e=2", ByteWriter().U8(0).U8(2).U8(4).U8(1).Zeros(2).Bytes(), engine::FRF_OK},
        {"d=1 h=0", ByteWriter().U8(1).U8(0).U8(0).Bytes(), engine::FRF_OK},
        {"d=1 h=2", ByteWriter().U8(1).U8(2).Zeros(2).U8(2).U8(3).U8(0).U8(1).Zeros(2).Bytes(),
         engine::FRF_OK},
        {"d=2", ByteWriter().U8(2).Bytes(), engine::FRF_BAD_FORMAT},
        {"d=0 e=1", ByteWriter().U8(0).U8(1).Bytes(), engine::FRF_BAD_FORMAT},
        {"d=0 e=2 then 3", ByteWriter().U8(0).U8(2).U8(3).Bytes(), engine::FRF_BAD_FORMAT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A picture frame with no items, whose body comes wholly from the override.
        FrfPageSpec page = Frames(27, {FrfPictureFrameSpec{{}}});
        // The fields around c.end are the same in every case, followed by four zero bytes, so only
        // the end decides the result.
        page.overrides["frame1.picture"] = ByteWriter()
                                               .U8(2)
                                               .Zeros(2)
                                               .U32(0)
                                               .U16(0xFFFF)
                                               .U32(0xFFFFFFFF)
                                               .U32(0)
                                               .Zeros(6)
                                               .U32(0)
                                               .U8(1)
                                               .U8(0)
                                               .U8(0)
                                               .Zeros(26 + 16)
                                               .U32(0)
                                               .Raw(c.end)
                                               .Zeros(4)
                                               .Bytes();
        FrfOutcome outcome = Read(page);
        EXPECT_EQ(outcome.page.status, c.result);
        // Every rejected end is reported by the picture reader at step 300.
        if (c.result != engine::FRF_OK) {
            EXPECT_STREQ(outcome.page.frames.label, "Pict Frame:");
            EXPECT_EQ(outcome.page.frames.step, 300);
        }
    }
}

// In every version, a table of 300 cells must send each cell's text to the writer and leave the
// reader at the frame after the table.
TEST_F(FrfReaderTest, TableCellsReachTheWriter) {
    for (int version : {6, 10, 15, 27}) {
        SCOPED_TRACE(version);
        // 300 cells: the count is 255 followed by a u32. Version 27 cells end without the closing 1.
        FrfTableFrameSpec table;
        // 20 rows by 15 columns gives the 300 cells pushed below.
        table.rows = 20;
        table.columns = 15;
        // Cell i holds "c" plus the letter at i % 26. Cell 0 is "ca"; cell 299 has 299 % 26 = 13,
        // so it is "cn".
        for (int i = 0; i < 300; ++i)
            table.cells.push_back(TextFrame(u"c" + std::u16string(1, u'a' + i % 26)));
        // "after" is found only if every cell, and the escaped u32 count, was read to its exact
        // length.
        FrfOutcome outcome = Read(Frames(version, {table, TextFrame(u"after")}));
        EXPECT_EQ(outcome.page.status, engine::FRF_OK);
        EXPECT_TRUE(Contains(outcome.script, "\"ca\")"));
        EXPECT_TRUE(Contains(outcome.script, "\"cn\")")); // cell 300
        EXPECT_TRUE(Contains(outcome.script, "\"after\")"));
    }
}

// A cell failure is seen from two sides. The frame status names the table and its own step, while
// the message names the inner failure and its offset.
TEST_F(FrfReaderTest, FailureInATableCellIsReportedTwice) {
    FrfTableFrameSpec table;
    table.cells = {TextFrame(u"one"), TextFrame(u"two")};
    FrfFile file = BuildFrf(Frames(15, {table}));
    // Writes 9 over the first byte of the second cell's first block.
    FrfOutcome outcome = Read(file.PatchedAt("frame1.cell2.block1.begin", 0, 9));
    EXPECT_EQ(outcome.page.status, engine::FRF_BAD_FORMAT);
    EXPECT_STREQ(outcome.page.frames.label, "Table Frame:");
    // 402 is the table's step, not the cell reader's. The inner code (2:1:191) appears only in the
    // message.
    EXPECT_EQ(outcome.page.frames.step, 402); // the table's own counter
    char expected[80];
    // The offset prints as eight upper-case hex digits and is the position of the patched byte.
    std::snprintf(expected, sizeof expected, "\nInvalid FRF format (2:1:191) offset=%08lX",
                  static_cast<unsigned long>(file.At("frame1.cell2.block1.begin")));
    EXPECT_EQ(outcome.messages, expected);
    // The first cell's text was written before the failure.
    EXPECT_TRUE(Contains(outcome.script, "\"one\")"));
}

// Barcode frames with zero to two language and font texts are read through without their data
// reaching the script.
TEST_F(FrfReaderTest, BarcodesAreReadWithoutOutput) {
    for (int version : {6, 10, 15, 27}) {
        SCOPED_TRACE(version);
        // languages and fonts always hold the same number of entries, texts of each.
        for (int texts = 0; texts <= 2; ++texts) {
            FrfBarcodeFrameSpec barcode;
            barcode.languages.assign(texts, u"English");
            barcode.fonts.assign(texts, u"Arial");
            barcode.records = 3;
            FrfOutcome outcome = Read(Frames(version, {barcode, TextFrame(u"after")}));
            EXPECT_EQ(outcome.page.status, engine::FRF_OK) << texts;
            // The barcode's digits must not appear, but the following text frame must.
            EXPECT_FALSE(Contains(outcome.script, "4006381333931"));
            EXPECT_TRUE(Contains(outcome.script, "\"after\")"));
        }
    }
    // A record of a version-10 barcode that does not start with 1.
    FrfFile file = BuildFrf(Frames(10, {FrfBarcodeFrameSpec{}}));
    // Sets the byte 195 before frame 1's end to 2, making a record start with something other than
    // 1. The barcode reader rejects it at step 508.
    FrfOutcome outcome = Read(file.PatchedAt("frame1.end", -195, 2));
    EXPECT_EQ(outcome.page.status, engine::FRF_BAD_FORMAT);
    EXPECT_STREQ(outcome.page.frames.label, "BarCode Frame:");
    EXPECT_EQ(outcome.page.frames.step, 508);
}

// For a failed frame, the loop records the zero-based index, the step and the label of the frame
// kind, all under the kFrames phase.
TEST_F(FrfReaderTest, FrameLoopNamesTheFrameThatFailed) {
    struct Case {
        const char* name;
        std::string bytes;
        int result, index, step;
        const char* label;
    };
    // The second frame is of kind 2, which fails at step 600 with the label "Unknow Frame:".
    const FrfFile unknown = BuildFrf(Frames(15, {TextFrame(u"a"), FrfUnknownFrameSpec{2}}));
    const FrfFile picture = BuildFrf(Frames(10, {TextFrame(u"a"), FrfPictureFrameSpec{}}));
    const FrfFile table = BuildFrf(Frames(27, {FrfTableFrameSpec{}}));
    // A picture cut 30 bytes in gives a read failure at 301 on index 1. A table whose first byte
    // is 1 instead of 2 fails at 400 on index 0.
    const Case cases[] = {
        {"kind 2", unknown.bytes, engine::FRF_BAD_FORMAT, 1, 600, "Unknow Frame:"},
        {"picture cut short", picture.TruncatedAt("frame2.picture", 30), engine::FRF_READ_FAILED, 1, 301,
         "Pict Frame:"},
        {"table must start with 2", table.PatchedAt("frame1.table", 0, 1), engine::FRF_BAD_FORMAT, 0, 400,
         "Table Frame:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrfOutcome outcome = Read(c.bytes);
        EXPECT_EQ(outcome.page.status, c.result);
        EXPECT_EQ(outcome.page.phase, engine::FrfPhase::kFrames);
        EXPECT_EQ(outcome.page.frames.frameIndex, c.index);
        EXPECT_EQ(outcome.page.frames.step, c.step);
        EXPECT_STREQ(outcome.page.frames.label, c.label);
    }
}
