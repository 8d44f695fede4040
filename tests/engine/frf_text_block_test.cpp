// Text blocks: the six sections in every version, what reaches the writer, and
// the block failure report with frame, block, step and offset.
#include "tests/engine/frf_reader_fixture.h"

#include <cstdio>

using namespace enginetest;
using namespace testsupport;

namespace {

// Builds a page spec with one text frame holding one block of the given lines, "ab" by default.
// Tests then put raw bytes under section names such as "frame1.block1.layout.tail" in
// page.overrides.
FrfPageSpec OneBlock(int version, const std::vector<std::u16string>& lines = {u"ab"}) {
    FrfPageSpec page;
    page.version = version;
    FrfTextFrameSpec frame;
    frame.blocks.push_back(FrfTextBlock(lines));
    page.frames.push_back(frame);
    return page;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Formats an offset as eight upper-case hex digits, the form that follows "offset=" in failure
// messages. For example, 300 gives "0000012C".
std::string Hex8(std::size_t offset) {
    char text[16];
    std::snprintf(text, sizeof text, "%08lX", static_cast<unsigned long>(offset));
    return text;
}

} // namespace

TEST_F(FrfReaderTest, BlockTextReachesTheWriterWithItsMarks) {
    for (int version : {6, 10, 15, 27}) {
        SCOPED_TRACE(version);
        // U+00AC joins the word halves; U+2028 separates the lines.
        FrfOutcome outcome = Read(OneBlock(version, {u"inter\u00AC", u"na\u00AC", u"tional"}));
        EXPECT_EQ(outcome.page.status, engine::FRF_OK);
        EXPECT_TRUE(Contains(outcome.script, "\"international\")")) << outcome.script;

        // More than 254 units: the count is 255 followed by a u32.
        outcome = Read(OneBlock(version, {std::u16string(300, u'w')}));
        EXPECT_EQ(outcome.page.status, engine::FRF_OK);
        EXPECT_TRUE(Contains(outcome.script, "\"" + std::string(300, 'w') + "\")"));

        // An empty block, with a char-box table of any length.
        FrfPageSpec empty = OneBlock(version);
        // A default FrfBlockSpec gives the block no text. Its three char boxes must still be read
        // past, and the script must contain no line.
        std::get<FrfTextFrameSpec>(empty.frames[0]).blocks[0] = FrfBlockSpec{};
        std::get<FrfTextFrameSpec>(empty.frames[0]).blocks[0].boxes.resize(3);
        outcome = Read(empty);
        EXPECT_EQ(outcome.page.status, engine::FRF_OK);
        EXPECT_FALSE(Contains(outcome.script, "(line"));
    }
}

TEST_F(FrfReaderTest, Version6BlockStartIsReadAgainByTheTextSection) {
    // x = 0 followed by a non-zero u32: both belong to the text and the next section.
    FrfPageSpec page = OneBlock(6);
    std::get<FrfTextFrameSpec>(page.frames[0]).blocks[0] = FrfBlockSpec{};
    // The version 6 block begins with 64 zero bytes, which the text and the following section must
    // read as their own fields.
    page.overrides["frame1.block1.begin"] = std::string(64, '\0');
    EXPECT_EQ(Read(page).page.status, engine::FRF_OK);
}

TEST_F(FrfReaderTest, LayoutBranchesReadThrough) {
    // n is the length of "ab" in units. It appears in the run tables below wherever a run covers
    // the whole text.
    const uint32_t n = 2; // "ab"
    struct Case {
        const char* name;
        int version;
        const char* section;
        std::string bytes;
        std::string pictures;
    };
    // Each case replaces one section of the block with hand-built bytes that take a rarely used
    // branch. The block must still read to FRF_OK and write "ab", and the picture dump shows
    // whether a picture branch was taken.
    const Case cases[] = {
        {"v10 picture in the text", 10, "frame1.block1.layout.firstRuns",
         ByteWriter()
             .U32(n)
             .U32(2)
             .U32(n)
             .U32(0)
             .U32(0)
             .U32(1)
             .Zeros(4)
             .U32(40)
             .U32(0)
             .U32(0)
             .Zeros(28)
             .U32(3)
             .Zeros(3)
             .Bytes(),
         "\nPicture in text (fnBlock_Unknow2)"},
        {"v15 picture in a table cell", 15, "frame1.block1.layout.secondRuns",
         ByteWriter()
             .U32(n)
             .U32(1)
             .U32(n)
             .Zeros(4)
             .U32(n)
             .U32(1)
             .U32(n)
             .U8(0)
             .U32(n)
             .U32(3)
             .U8(1)
             .Zeros(4)
             .U32(0)
             .U8(3)
             .Zeros(25)
             .U32(2)
             .Zeros(2)
             .U32(1)
             .Zeros(16)
             .Zeros(5)
             .Bytes(),
         "\nPicture in table cell"},
        {"v15 m=1 with a counted skip", 15, "frame1.block1.layout.secondRuns",
         ByteWriter()
             .U32(n)
             .U32(1)
             .U32(n)
             .Zeros(4)
             .U32(n)
             .U32(1)
             .U32(n)
             .U8(0)
             .U32(n)
             .U32(1)
             .U32(n)
             .U8(5)
             .Zeros(5)
             .Bytes(),
         ""},
        {"v15 m=1 with a picture", 15, "frame1.block1.layout.secondRuns",
         ByteWriter()
             .U32(n)
             .U32(1)
             .U32(n)
             .Zeros(4)
             .U32(n)
             .U32(1)
             .U32(n)
             .U8(0)
             .U32(n)
             .U32(1)
             .U32(n)
             .U8(3)
             .Zeros(25)
             .U32(2)
             .Zeros(2)
             .U32(0)
             .Bytes(),
         ""},
        {"v27 three run tables and every run kind", 27, "frame1.block1.layout.secondRuns",
         ByteWriter()
             .U32(n)
             .U32(1)
             .U32(n)
             .U8(1)
             .Zeros(2)
             .U8(0)
             .U8(1)
             .Zeros(2)
             .U8(0)
             .U8(0)
             .U8(3)
             .Zeros(3)
             .U8(1)
             .Zeros(2)
             .U32(n)
             .U32(2)
             .U32(1)
             .U8(0)
             .U32(1)
             .U8(1)
             .Zeros(2)
             .U8(0)
             .U32(n)
             .U32(1)
             .U32(n)
             .U8(0)
             .U8(1)
             .Zeros(2)
             .U32(n)
             .U32(1)
             .U32(n)
             .U8(0)
             .U32(n)
             .U8(1)
             .Zeros(2)
             .U8(255)
             .Zeros(4)
             .U32(n)
             .U32(6)
             .U32(0)
             .U8(5)
             .U8(0)
             .U32(0)
             .U8(10)
             .U8(0)
             .Zeros(20)
             .U32(1)
             .Zeros(16)
             .U32(0)
             .U8(11)
             .U8(3)
             .Zeros(3 + 41)
             .U32(0)
             .U8(4)
             .U32(0)
             .U8(2)
             .U32(n)
             .U8(9)
             .U8(0)
             .Bytes(),
         ""},
        {"v10 block 4 with x and y", 10, "frame1.block1.layout.tail",
         ByteWriter()
             .U32(2)
             .U32(1)
             .U32(2)
             .Zeros(32)
             .U32(2)
             .Zeros(16)
             .U8(1)
             .Zeros(18)
             .U8(3)
             .Zeros(3)
             .Zeros(4)
             .Bytes(),
         ""},
        {"v27 block 4 a=1, t=7", 27, "frame1.block1.layout.tail",
         ByteWriter()
             .U32(1)
             .Zeros(79)
             .U8(254)
             .U16(0)
             .U8(255)
             .Zeros(4)
             .U8(254)
             .Zeros(2)
             .U16(0)
             .Zeros(48)
             .U8(2)
             .Zeros(4)
             .Zeros(31)
             .U8(7)
             .U8(2)
             .Zeros(2)
             .U8(1)
             .Bytes(),
         ""},
        {"v27 block 4 t=4", 27, "frame1.block1.layout.tail",
         ByteWriter().U32(0).Zeros(24).U8(4).U8(1).Bytes(), ""},
        {"v27 second char table", 27, "frame1.block1.boxes",
         ByteWriter()
             .U32(3)
             .Zeros(24)
             .U32(3)
             .U8(0)
             .U8(255)
             .Zeros(4)
             .U8(255)
             .Zeros(4)
             .Zeros(6) // flag 0: ends at f = 255
             .U8(254)
             .U16(0)
             .U8(0) // ends at e = 0
             .U8(1)
             .U8(5)
             .U8(254)
             .Zeros(2)
             .U8(254)
             .Zeros(2)
             .U8(0)
             .U8(0)
             .U8(9) // ends at the third pair
             .Zeros(3)
             .Zeros(5)
             .Bytes(),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrfPageSpec page = OneBlock(c.version);
        page.overrides[c.section] = c.bytes;
        FrfOutcome outcome = Read(page);
        EXPECT_EQ(outcome.page.status, engine::FRF_OK);
        EXPECT_TRUE(Contains(outcome.script, "\"ab\")"));
        // Only the picture-in-text and table-cell cases add a dump line, so every other case must
        // leave pictures empty.
        EXPECT_EQ(outcome.pictures, c.pictures);
    }
}

// Each case puts in one value the reader has no branch for: a run count of 2 in v6, m of 2 or 3
// without a picture, z = 4, run kind 3, a = 2, t = 1, or a char-table entry with no end. Every one
// must give FRF_BAD_FORMAT.
TEST_F(FrfReaderTest, LayoutRejectsWhatItDoesNotKnow) {
    const uint32_t n = 2;
    struct Case {
        const char* name;
        int version;
        const char* section;
        std::string bytes;
    };
    const Case cases[] = {
        {"v6 run count 2", 6, "frame1.block1.layout.firstRuns",
         ByteWriter().U32(n).U32(2).U32(n).U32(0).Bytes()},
        {"v15 m=3 without a picture", 15, "frame1.block1.layout.secondRuns",
         ByteWriter()
             .U32(n)
             .U32(1)
             .U32(n)
             .Zeros(4)
             .U32(n)
             .U32(1)
             .U32(n)
             .U8(0)
             .U32(n)
             .U32(3)
             .U8(0)
             .U32(0)
             .U8(2)
             .Bytes()},
        {"v15 m=2", 15, "frame1.block1.layout.secondRuns",
         ByteWriter().U32(n).U32(1).U32(n).Zeros(4).U32(n).U32(1).U32(n).U8(0).U32(n).U32(2).Bytes()},
        {"v27 z=4", 27, "frame1.block1.layout.secondRuns",
         ByteWriter().U32(n).U32(1).U32(n).Zeros(4).U8(0).U8(4).Bytes()},
        {"v27 run kind 3", 27, "frame1.block1.layout.secondRuns",
         ByteWriter()
             .U32(n)
             .U32(1)
             .U32(n)
             .Zeros(4)
             .U8(0)
             .U8(0)
             .Zeros(3)
             .U32(n)
             .U8(0)
             .U8(0)
             .U32(n)
             .U32(1)
             .U32(n)
             .U8(3)
             .Bytes()},
        {"v27 block 4 a=2", 27, "frame1.block1.layout.tail", ByteWriter().U32(2).Bytes()},
        {"v27 block 4 t=1", 27, "frame1.block1.layout.tail", ByteWriter().U32(0).Zeros(24).U8(1).Bytes()},
        {"v27 char table entry without end", 27, "frame1.block1.boxes",
         ByteWriter().U32(3).Zeros(24).U32(3).U8(0).U8(1).U8(1).U8(1).U8(1).U8(1).U8(1).U8(1).U8(1).Bytes()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrfPageSpec page = OneBlock(c.version);
        page.overrides[c.section] = c.bytes;
        EXPECT_EQ(Read(page).page.status, engine::FRF_BAD_FORMAT);
    }
}

TEST_F(FrfReaderTest, BlockFailuresAreReportedWithFrameBlockStepAndOffset) {
    // The v15 and v27 sample files are built once. Each case patches or truncates a copy at a
    // named section, and At(mark) gives that section's offset in the built file.
    const FrfFile v15 = BuildFrf(SampleFrfPage(15));
    const FrfFile v27 = BuildFrf(SampleFrfPage(27));
    FrfPageSpec huge = OneBlock(10);
    // A 255 count byte is followed by a u32 of 40000, but only "ab" follows. The failure is
    // reported at text + 1, where the u32 begins.
    huge.overrides["frame1.block1.text"] = ByteWriter().U8(255).U32(40000).Units(u"ab").Bytes();
    const FrfFile hugeText = BuildFrf(huge);
    struct Case {
        const char* name;
        const FrfFile* file;
        std::string bytes;
        const char* mark; // the offset reported is this mark + extra
        int64_t extra;
        int result;
        std::string where; // "frame:block:step"
    };
    // Steps in the 190..250 range name the block section that failed. For example, "char boxes cut
    // short" ends the file 9 bytes into the boxes and reports boxes + 8, where the read that ran
    // out began.
    const Case cases[] = {
        {"block must start with 4", &v15, v15.PatchedAt("frame1.block1.begin", 0, 5), "frame1.block1.begin",
         0, engine::FRF_BAD_FORMAT, "1:1:191"},
        {"text cut short", &v15, v15.TruncatedAt("frame1.block2.text", 3), "frame1.block2.text", 1,
         engine::FRF_READ_FAILED, "1:2:202"},
        {"unknown block 1 count", &v15, v15.PatchedAt("frame1.block1.unknown1", 0, 0),
         "frame1.block1.unknown1", 0, engine::FRF_BAD_FORMAT, "1:1:211"},
        {"unknown block 1 without records", &v15, v15.PatchedAt("frame1.block1.unknown1", 4, 0),
         "frame1.block1.unknown1", 4, engine::FRF_BAD_FORMAT, "1:1:212"},
        {"char-box count", &v15, v15.PatchedAt("frame1.block1.boxes", 0, 7), "frame1.block1.boxes", 0,
         engine::FRF_BAD_FORMAT, "1:1:221"},
        {"char boxes cut short", &v15, v15.TruncatedAt("frame1.block1.boxes", 9), "frame1.block1.boxes", 8,
         engine::FRF_READ_FAILED, "1:1:221"},
        {"byte after the char boxes", &v15, v15.PatchedAt("frame1.block1.mask", -1, 1), "frame1.block1.mask",
         -1, engine::FRF_BAD_FORMAT, "1:1:222"},
        {"mask array count", &v15, v15.PatchedAt("frame1.block1.mask", 0, 0), "frame1.block1.mask", 0,
         engine::FRF_BAD_FORMAT, "1:1:231"},
        {"run table count", &v15, v15.PatchedAt("frame1.block1.layout.firstRuns", 0, 0),
         "frame1.block1.layout.firstRuns", 0, engine::FRF_BAD_FORMAT, "1:1:241"},
        {"second run table sum", &v15, v15.PatchedAt("frame1.block1.layout.secondRuns", 8, 1),
         "frame1.block1.layout.secondRuns", 15, engine::FRF_BAD_FORMAT, "1:1:242"},
        {"paragraph cut short", &v15, v15.TruncatedAt("frame1.block1.layout.paragraph", 4),
         "frame1.block1.layout.paragraph", 0, engine::FRF_READ_FAILED, "1:1:246"},
        {"unknown block 3 mark", &v15, v15.PatchedAt("frame1.block2.layout.tail", 0, 3),
         "frame1.block2.layout.tail", 0, engine::FRF_BAD_FORMAT, "1:2:247"},
        {"file ends in unknown block 4", &v15, v15.TruncatedAt("frame1.block2.layout.tail", 46),
         "frame1.block2.layout.tail", 44, engine::FRF_READ_FAILED, "1:2:250"},
        // A skip's own failure goes unnoticed: the next section's first read reports it.
        {"cut in the v27 mask array", &v27, v27.TruncatedAt("frame1.block1.mask", 10), "frame1.block1.mask",
         4, engine::FRF_READ_FAILED, "1:1:241"},
        {"text of 40,000 units is not read", &hugeText, hugeText.bytes, "frame1.block1.text", 1,
         engine::FRF_READ_FAILED, "1:1:202"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected offset is the named section's start plus the case's extra bytes, formatted
        // like the message.
        const std::string offset = Hex8(c.file->At(c.mark) + c.extra);
        FrfOutcome outcome = Read(c.bytes);
        EXPECT_EQ(outcome.page.status, c.result);
        // Every failure happens while reading frames: phase kFrames, frame index 0 (printed as 1
        // in the where field), label "Text Frame:" and step 103.
        EXPECT_EQ(outcome.page.phase, engine::FrfPhase::kFrames);
        EXPECT_EQ(outcome.page.frames.frameIndex, 0);
        EXPECT_STREQ(outcome.page.frames.label, "Text Frame:");
        EXPECT_EQ(outcome.page.frames.step, 103);
        const char* what =
            c.result == engine::FRF_READ_FAILED ? "\nUnexpected End-Of-File" : "\nInvalid FRF format";
        // The message is the failure heading, then "(frame:block:step)", then "offset=" with eight
        // hex digits.
        EXPECT_EQ(outcome.messages, std::string(what) + " (" + c.where + ") offset=" + offset);
        // The frame report names the same offset: the console's byte dump does not move it.
        EXPECT_EQ(Hex8(static_cast<std::size_t>(outcome.lastRead)), offset);
    }
}

TEST_F(FrfReaderTest, BlockWhoseLinesDoNotAddUpIsNotWritten) {
    const FrfFile file = BuildFrf(SampleFrfPage(15));
    // The first line's char count of the first block, one too many.
    const std::size_t count = file.At("frame1.block1.layout.rects") + 1 + 20;
    std::string bytes = file.bytes;
    bytes[count] = static_cast<char>(bytes[count] + 1);
    FrfOutcome outcome = Read(bytes);
    EXPECT_EQ(outcome.page.status, engine::FRF_BAD_FORMAT);
    EXPECT_EQ(outcome.messages,
              "\nInvalid FRF format (1:1:245) offset=" + Hex8(file.At("frame1.block1.layout.rects") + 25));
    // The block that does not add up writes no line at all.
    EXPECT_FALSE(Contains(outcome.script, "(line"));

    // Ignoring errors: the same result, no report.
    reading.ignoreUnrecognized = true;
    // With ignoreUnrecognized set on the fixture, the status is still FRF_BAD_FORMAT but no
    // message is printed.
    outcome = Read(bytes);
    EXPECT_EQ(outcome.page.status, engine::FRF_BAD_FORMAT);
    EXPECT_EQ(outcome.messages, "");
}

TEST_F(FrfReaderTest, ConsoleAndDesktopReportTheSameOffset) {
    // A reported failure dumps the bytes around it, an ignored one does not; the
    // dump must not move the offset that the frame report names.
    const FrfFile file = BuildFrf(SampleFrfPage(15));
    const std::string bytes = file.PatchedAt("frame1.block1.begin", 0, 5);
    // Whether the failure is reported or ignored, lastRead must be the start of the patched begin
    // field.
    EXPECT_EQ(Read(bytes).lastRead, static_cast<int64_t>(file.At("frame1.block1.begin")));
    reading.ignoreUnrecognized = true;
    FrfOutcome outcome = Read(bytes);
    EXPECT_EQ(outcome.lastRead, static_cast<int64_t>(file.At("frame1.block1.begin")));
}
