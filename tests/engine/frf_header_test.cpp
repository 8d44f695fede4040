// The work-file header: every branch that changes what is read, and every kind of
// failure with its exact message, step counter and offset.
#include "tests/engine/frf_reader_fixture.h"

using namespace enginetest;
using namespace testsupport;

namespace {

// Start of the page line for a 2480 by 3508 page. Finding it shows the header was read as far as
// the page size.
const std::string kPageSize = "(page 0 0 2480 3508";

// With a section name, that header section's bytes are replaced by the given ones. An empty name
// leaves all of the builder's bytes in place.
FrfPageSpec Page(int version, const std::string& section = {}, const std::string& bytes = {}) {
    FrfPageSpec page;
    page.version = version;
    if (!section.empty()) page.overrides[section] = bytes;
    return page;
}

// One header section of one version replaced by hand-made bytes.
struct BranchCase {
    const char* name;
    int version;
    const char* section;
    std::string bytes;
};

} // namespace

// Covers flag selectors in versions 6, 10, 15 and 27, the v27 image selectors, data block t values
// and a v6 directory without frames. Each name gives the selector values and the byte counts they
// skip.
TEST_F(FrfReaderTest, HeaderBranchesSkipExactlyWhatTheyShould) {
    // A branch that skips too much or too little misplaces the page size or the trailer.
    const BranchCase cases[] = {
        {"v10 a=2 skips 9", 10, "header.flags",
         ByteWriter().U16(0).U16(7).U8(2).U8(0).U8(0).Zeros(9).U8(0).U8(0).U8(0).Bytes()},
        {"v10 a=1 skips nothing", 10, "header.flags",
         ByteWriter().U16(0).U16(0).U8(1).U8(0).U8(0).U8(0).U8(0).U8(0).Bytes()},
        {"v10 b and c=3 skip 9 each", 10, "header.flags",
         ByteWriter().U16(0).U16(0).U8(0).U8(1).U8(3).Zeros(18).U8(0).U8(0).U8(0).Bytes()},
        {"v10 c=1 skips nothing", 10, "header.flags",
         ByteWriter().U16(0).U16(0).U8(0).U8(0).U8(1).U8(0).U8(0).U8(9).Bytes()},
        {"v10 label string", 10, "header.flags",
         ByteWriter().U16(0).U16(0).Zeros(4).ShortText(u"Label").U8(0).Bytes()},
        {"v15 label of 300 units", 15, "header.flags",
         ByteWriter()
             .U16(0)
             .U16(0)
             .Zeros(4)
             .U8(255)
             .U32(300)
             .Units(std::u16string(300, u'x'))
             .U8(0)
             .U16(0)
             .Bytes()},
        {"v15 a=1 skips 9", 15, "header.flags",
         ByteWriter().U16(0).U16(0).U8(1).U8(0).U8(0).Zeros(9).Zeros(3).U16(0).Bytes()},
        {"v15 a=2 skips nothing", 15, "header.flags",
         ByteWriter().U16(0).U16(0).U8(2).U8(0).U8(0).Zeros(3).U16(0).Bytes()},
        {"v15 c=1 skips 9, f=2 skips 4", 15, "header.flags",
         ByteWriter().U16(0).U16(0).U8(0).U8(0).U8(1).Zeros(9).U8(0).U8(0).U8(2).Zeros(4).U16(0).Bytes()},
        {"v27 e=3 g=2", 27, "header.flags",
         ByteWriter().U16(0).U16(0).Zeros(4).U8(3).Zeros(3).U8(2).Zeros(31).U8(0).U16(0).Bytes()},
        {"v27 e=3 g=0", 27, "header.flags",
         ByteWriter().U16(0).U16(0).Zeros(4).U8(3).Zeros(3).U8(0).Zeros(17).U8(0).U16(0).Bytes()},
        {"v27 e=2 g=2 h=0", 27, "header.flags",
         ByteWriter().U16(0).U16(0).Zeros(4).U8(2).Zeros(3).U8(2).U8(0).Zeros(17).U8(0).U16(0).Bytes()},
        {"v27 e=2 g=2 h=3", 27, "header.flags",
         ByteWriter()
             .U16(0)
             .U16(0)
             .Zeros(4)
             .U8(2)
             .Zeros(3)
             .U8(2)
             .U8(3)
             .Zeros(6 + 14 + 9)
             .U8(0)
             .U16(0)
             .Bytes()},
        {"v27 e=2 g=0 h=3", 27, "header.flags",
         ByteWriter().U16(0).U16(0).Zeros(4).U8(2).Zeros(3).U8(0).U8(3).Zeros(9).U8(0).U16(0).Bytes()},
        {"v27 e=2 g=0 h=1", 27, "header.flags",
         ByteWriter().U16(0).U16(0).Zeros(4).U8(2).Zeros(3).U8(0).U8(1).Zeros(15).U8(0).U16(0).Bytes()},
        {"v27 e=1 g=3", 27, "header.flags",
         ByteWriter().U16(0).U16(0).Zeros(4).U8(1).U32(0).U8(3).Zeros(2).U8(0).U16(0).Bytes()},
        {"v27 e=1 g=1", 27, "header.flags",
         ByteWriter().U16(0).U16(0).Zeros(4).U8(1).U32(0).U8(1).Zeros(8).U8(0).U16(0).Bytes()},
        {"v6 x, y and a text", 6, "header.flags",
         ByteWriter()
             .U16(0)
             .U16(0)
             .U8(1)
             .U8(0)
             .U32(0)
             .U8(1)
             .U8(0)
             .U32(0)
             .U8(0)
             .U8(0)
             .ShortText(u"abc")
             .U8(0)
             .Bytes()},
        {"v27 image g=255, h=1", 27, "header.image",
         ByteWriter().U8(1).U8(3).U8(255).Zeros(8).U8(1).Zeros(9).U8(0).Bytes()},
        {"v27 t=1 skips 1", 27, "header.data1", ByteWriter().Zeros(9).U8(1).Zeros(1 + 17).Bytes()},
        {"v6 t=3 skips 6 and 40", 6, "header.data1", ByteWriter().Zeros(9).U8(3).Zeros(6 + 40).Bytes()},
        {"v6 without frames", 6, "header.directory", ByteWriter().U8(1).U8(0).Bytes()},
    };
    // Every case reads the builder's page with one section changed.
    for (const BranchCase& c : cases) {
        SCOPED_TRACE(c.name);
        FrfOutcome outcome = Read(Page(c.version, c.section, c.bytes));
        EXPECT_EQ(outcome.page.status, engine::FRF_OK);
        // The page line appears only when the page was read completely, since the fixture ends the
        // page only on FRF_OK.
        EXPECT_NE(outcome.script.find(kPageSize), std::string::npos);
    }
}

// Each failure pins the phase kHeader, the result, the step counter, the stream's last read
// position and the sink message. Most failures send no message.
TEST_F(FrfReaderTest, HeaderFailuresGiveTheirResultStepAndOffset) {
    const FrfFile v15 = BuildFrf(Page(15));
    // A names section with a count of 5 and five one-letter names, which fails at step 6.
    const FrfFile fiveNames = BuildFrf(Page(15, "header.names",
                                            ByteWriter()
                                                .U8(5)
                                                .ShortText(u"a")
                                                .ShortText(u"b")
                                                .ShortText(u"c")
                                                .ShortText(u"d")
                                                .ShortText(u"e")
                                                .Bytes()));
    // Puts 1401 in the u32 at 18 bytes into data block 2. The next test accepts 1400 there, so
    // 1400 is the highest resolution read.
    FrfFile resolution = v15;
    resolution.bytes.replace(resolution.At("header.data2") + 18, 4, ByteWriter().U32(1401).Bytes());
    // v27 flags with d = 2, which fails at step 6 without ignoreUnrecognized. The next test shows
    // a v15 page skipping 2 * d = 4 bytes when errors are ignored.
    FrfFile flagsD = BuildFrf(Page(
        27, "header.flags", ByteWriter().U16(0).U16(0).Zeros(3).U8(2).Zeros(4).U8(0).U8(0).U16(0).Bytes()));
    // A directory whose count uses the 255 escape followed by a u32 of four billion.
    const FrfFile hugeDirectory =
        BuildFrf(Page(15, "header.directory", ByteWriter().U32(0).U8(1).U8(255).U32(4'000'000'000u).Bytes()));

    struct Case {
        const char* name;
        std::string bytes;
        int result;
        int step;
        std::size_t offset;
        std::string message;
    };
    // Section starts in the unchanged v15 file, used as offsets for its patched and cut copies.
    const std::size_t flags = v15.At("header.flags"), image = v15.At("header.image");
    const std::size_t data1 = v15.At("header.data1"), data2 = v15.At("header.data2");
    const std::size_t directory = v15.At("header.directory");
    // "no magic" patches the byte two before the names, and "version 7" the one just before, read
    // at offset 4. Empty input fails at step 1 at offset 0. The huge directory fails only at
    // directory + 10 = 4 + 1 + 1 + 4, the first byte after its count.
    const Case cases[] = {
        {"no magic", v15.PatchedAt("header.names", -2, 'X'), engine::FRF_BAD_FORMAT, 1, 0, ""},
        {"version 7", v15.PatchedAt("header.names", -1, 7), engine::FRF_BAD_FORMAT, 2, 4,
         "\nUNKNOW VERSION for file C:/work/page0001.frf"},
        {"empty input", "", engine::FRF_READ_FAILED, 1, 0, ""},
        {"five names", fiveNames.bytes, engine::FRF_BAD_FORMAT, 6, fiveNames.At("header.names") + 11, ""},
        {"cut in a name", v15.TruncatedAt("header.names", 4), engine::FRF_READ_FAILED, 3,
         v15.At("header.names") + 2, ""},
        {"flag section must-be 0", v15.PatchedAt("header.flags", 1, 1), engine::FRF_BAD_FORMAT, 4, flags, ""},
        {"v27 d without ignoring (three names)", flagsD.bytes, engine::FRF_BAD_FORMAT, 6,
         flagsD.At("header.flags") + 7, ""},
        {"cut in the flag section", v15.TruncatedAt("header.flags", 3), engine::FRF_READ_FAILED, 4, flags + 2,
         ""},
        {"cut in the image name", v15.TruncatedAt("header.image", 9), engine::FRF_READ_FAILED, 5, image + 1,
         ""},
        {"t=1 before version 27", v15.PatchedAt("header.data1", 9, 1), engine::FRF_BAD_FORMAT, 6, data1, ""},
        {"cut in data block 2", v15.TruncatedAt("header.data2", 21), engine::FRF_READ_FAILED, 8, data2, ""},
        {"resolution 1401", resolution.bytes, engine::FRF_BAD_FORMAT, 8, data2, ""},
        {"width 0", v15.PatchedAt("header.data2", 11, 0).replace(data2 + 10, 1, 1, '\0'),
         engine::FRF_BAD_FORMAT, 8, data2, ""},
        {"must-be 1 before the directory", v15.PatchedAt("header.directory", 4, 2), engine::FRF_BAD_FORMAT,
         10, directory + 4, ""},
        {"directory of four billion frames", hugeDirectory.bytes, engine::FRF_READ_FAILED, 11, directory + 10,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrfOutcome outcome = Read(c.bytes);
        EXPECT_EQ(outcome.page.phase, engine::FrfPhase::kHeader);
        EXPECT_EQ(outcome.page.status, c.result);
        EXPECT_EQ(outcome.page.step, c.step);
        // For cut input, lastRead is the start of the read that ran short. Cut 4 bytes into the
        // names, it is names + 2.
        EXPECT_EQ(outcome.lastRead, static_cast<int64_t>(c.offset));
        EXPECT_EQ(outcome.messages, c.message);
    }
}

// 1400 in the same resolution field is read without error.
TEST_F(FrfReaderTest, ResolutionLimitAndIgnoredFlagBytes) {
    FrfFile file = BuildFrf(Page(15));
    file.bytes.replace(file.At("header.data2") + 18, 4, ByteWriter().U32(1400).Bytes());
    EXPECT_EQ(Read(file.bytes).page.status, engine::FRF_OK);

    // d is skipped (2*d bytes) only when errors are ignored.
    reading.ignoreUnrecognized = true;
    // v15 flags with d = 2, which now read through to the page size.
    FrfOutcome outcome = Read(Page(
        15, "header.flags", ByteWriter().U16(0).U16(0).Zeros(3).U8(2).Zeros(4).U8(0).U8(0).U16(0).Bytes()));
    EXPECT_EQ(outcome.page.status, engine::FRF_OK);
    EXPECT_NE(outcome.script.find(kPageSize), std::string::npos);
}

// A page with no image name and 30 bytes after the image section is reported as not processed. The
// report is the only thing ignoreUnrecognized changes.
TEST_F(FrfReaderTest, UnrecognizedPageIsReportedAsEmptyUnlessIgnored) {
    // Only a name, no image name, and a few bytes after the image section.
    FrfFile file = BuildFrf(Page(15, "header.image", std::string(1, '\0')));
    const std::string bytes = file.TruncatedAt("header.data1", 30);
    FrfOutcome outcome = Read(bytes);
    EXPECT_EQ(outcome.page.status, engine::FRF_BAD_FORMAT);
    EXPECT_EQ(outcome.page.step, 5);
    EXPECT_EQ(outcome.messages, "\nEmpty file, not processed by FineReader, \"C:/work/page0001.frf\" ");
    // Nothing of the page reaches the script, not even its page line.
    EXPECT_EQ(outcome.script.find("(page"), std::string::npos);

    reading.ignoreUnrecognized = true;
    // The status stays FRF_BAD_FORMAT, and only the message goes away.
    outcome = Read(bytes);
    EXPECT_EQ(outcome.page.status, engine::FRF_BAD_FORMAT);
    EXPECT_EQ(outcome.messages, "");

    // 31 bytes left, or an image name as well: a damaged page, not an empty one.
    reading.ignoreUnrecognized = false;
    EXPECT_EQ(Read(file.TruncatedAt("header.data1", 31)).page.status, engine::FRF_READ_FAILED);
    EXPECT_EQ(Read(BuildFrf(Page(15)).TruncatedAt("header.data1", 30)).page.status, engine::FRF_READ_FAILED);
}

// With kFileNameOnly, the part after the last slash or backslash is printed; with kFullPath, the
// stored name is printed whole. Each is followed by a newline on standard output.
TEST_F(FrfReaderTest, ImageNamesArePrintedOnRequest) {
    struct Case {
        int version;
        std::u16string path;
        bool fullPath;
        std::string printed;
    };
    const Case cases[] = {
        {15, u"C:\\Scans\\page0001.tif", true, "C:\\Scans\\page0001.tif\n"},
        {15, u"C:\\Scans\\page0001.tif", false, "page0001.tif\n"},
        {10, u"/home/scans/p2.tif", false, "p2.tif\n"},
        {6, u"plain.tif", false, "plain.tif\n"},
        {27, u"D:\\book\\p3.tif", false, "p3.tif\n"},
        {27, u"D:/book/p4.tif", true, "D:/book/p4.tif\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        reading.imageNames = c.fullPath ? engine::ImageNames::kFullPath : engine::ImageNames::kFileNameOnly;
        FrfPageSpec page = Page(c.version);
        page.imagePath = c.path;
        FrfOutcome outcome = Read(page);
        EXPECT_EQ(outcome.page.status, engine::FRF_OK);
        // printed is standard output captured around ReadFrfPage.
        EXPECT_EQ(outcome.printed, c.printed);
    }
}

// In version 27, the image name is printed only when the names section holds exactly three names.
// Two or four names are read without error but print nothing.
TEST_F(FrfReaderTest, Version27ImageNameIsTheSecondOfExactlyThreeNames) {
    reading.imageNames = engine::ImageNames::kFullPath;
    struct Case {
        const char* name;
        std::vector<std::u16string> names;
        std::string printed;
    };
    const Case cases[] = {
        {"three names", {u"Project", u"D:\\book\\p3.tif", u"Page 3"}, "D:\\book\\p3.tif\n"},
        {"two names", {u"Project", u"D:\\book\\p3.tif"}, ""},
        {"four names", {u"Project", u"D:\\book\\p3.tif", u"Page 3", u"Extra"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrfPageSpec page = Page(27);
        page.names = c.names;
        FrfOutcome outcome = Read(page);
        EXPECT_EQ(outcome.page.status, engine::FRF_OK);
        EXPECT_EQ(outcome.printed, c.printed);
    }

    // The name is printed as soon as it has been read: a file cut inside the
    // third name still shows it, then fails.
    FrfPageSpec page = Page(27);
    page.names = std::vector<std::u16string>{u"Project", u"D:/book/p3.tif", u"Page 3"};
    const FrfFile file = BuildFrf(page);
    // The third name starts after the count byte and two names, each a length byte plus two bytes
    // per unit: 1 + (1 + 2 * 7) + (1 + 2 * 14) = 45 bytes into the section.
    const std::size_t third = file.At("header.names") + 1 + (1 + 2 * 7) + (1 + 2 * 14);
    // Keeps the third name's length byte and one of its units, so the read of that name runs short
    // at step 5.
    FrfOutcome outcome = Read(file.TruncatedAt("header.names", third - file.At("header.names") + 3));
    EXPECT_EQ(outcome.page.status, engine::FRF_READ_FAILED);
    EXPECT_EQ(outcome.page.step, 5);
    EXPECT_EQ(outcome.printed, "D:/book/p3.tif\n");
}

// A scale of 1/2 halves both page sides: 2480 becomes 1240 and 3508 becomes 1754.
TEST_F(FrfReaderTest, ScaleAppliesToThePage) {
    reading.scaleNumerator = 1;
    reading.scaleDenominator = 2;
    EXPECT_NE(Read(Page(10)).script.find("(page 0 0 1240 1754"), std::string::npos);
}

// Values outside each selector's accepted set fail in the header: v27 flags at step 6, v10 and v6
// flags at 4, the v27 image at 7 and the v15 image name at 5.
TEST_F(FrfReaderTest, HeaderRejectsUnknownFlagAndImageValues) {
    const std::string head = ByteWriter().U16(0).U16(0).Zeros(4).Bytes(); // a, b, c, d = 0
    struct Case {
        const char* name;
        int version;
        const char* section;
        std::string bytes;
        int step;
    };
    // Each case ends at the rejected byte. A label or image name whose units convert to nothing
    // counts as a bad format as well.
    const Case cases[] = {
        {"v27 e=4", 27, "header.flags", head + ByteWriter().U8(4).Bytes(), 6},
        {"v27 e=3 with a non-zero pad", 27, "header.flags", head + ByteWriter().U8(3).U8(0).U8(1).Bytes(), 6},
        {"v27 e=3 g=1", 27, "header.flags", head + ByteWriter().U8(3).Zeros(3).U8(1).Bytes(), 6},
        {"v27 e=2 g=1", 27, "header.flags", head + ByteWriter().U8(2).Zeros(3).U8(1).Bytes(), 6},
        {"v27 e=2 g=0 h=2", 27, "header.flags", head + ByteWriter().U8(2).Zeros(3).U8(0).U8(2).Bytes(), 6},
        {"v27 e=1 with a non-zero u32", 27, "header.flags", head + ByteWriter().U8(1).U32(1).Bytes(), 6},
        {"v27 e=1 g=2", 27, "header.flags", head + ByteWriter().U8(1).U32(0).U8(2).Bytes(), 6},
        {"v10 label that converts to nothing", 10, "header.flags", head + ByteWriter().U8(1).U16(0).Bytes(),
         4},
        {"v6 pad byte", 6, "header.flags", ByteWriter().U16(0).U16(0).U8(0).U8(0).U8(1).Bytes(), 4},
        {"v27 image must start with 1", 27, "header.image", ByteWriter().U8(0).Bytes(), 7},
        {"v27 image kind 4", 27, "header.image", ByteWriter().U8(1).U8(4).Bytes(), 7},
        {"v27 image last byte", 27, "header.image",
         ByteWriter().U8(1).U8(1).U8(0).Zeros(4).U8(0).U8(1).Bytes(), 7},
        {"v15 image name that converts to nothing", 15, "header.image",
         ByteWriter().U8(2).U16(0).U16(65).Bytes(), 5},
    };
    // Every case reads the builder's page with only its section replaced.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrfOutcome outcome = Read(Page(c.version, c.section, c.bytes));
        EXPECT_EQ(outcome.page.status, engine::FRF_BAD_FORMAT);
        EXPECT_EQ(outcome.page.phase, engine::FrfPhase::kHeader);
        EXPECT_EQ(outcome.page.step, c.step);
    }
}
