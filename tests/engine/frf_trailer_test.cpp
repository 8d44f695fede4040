// The work-file trailer of every version, its variants and its failures.
#include "tests/engine/frf_reader_fixture.h"

using namespace enginetest;
using namespace testsupport;

namespace {

// The end marker, a u32 followed by four ASCII letters, closes every hand-built trailer.
const std::string kEnd = ByteWriter().U32(0xB80875BC).Raw("FR5S").Bytes();

// Builds a page of the given version whose trailer bytes come from the test instead of the
// builder.
FrfPageSpec WithTrailer(int version, const std::string& bytes) {
    FrfPageSpec page;
    page.version = version;
    page.overrides["trailer"] = bytes;
    return page;
}

} // namespace

TEST_F(FrfReaderTest, TrailerVariantsReadThrough) {
    // Each case ends with the end marker followed by one stray byte: a variant that
    // reads too little or too much misses the marker.
    const std::string record = std::string(19, '\0') + '\xFF';
    struct Case {
        const char* name;
        int version;
        std::string bytes;
    };
    // In "v6 two records", count 2 is followed by 40 bytes, which is 2 × 20. In "v10 count 300 as
    // u32", 255 selects the u32 count, and 300 records of 20 bytes take 6000 zero bytes.
    const Case cases[] = {
        {"v6 two records", 6, ByteWriter().U8(0).U8(2).Zeros(40).Raw(kEnd).Bytes()},
        {"v10 count 300 as u32", 10, ByteWriter().U8(0).U8(255).U32(300).Zeros(6000).Raw(kEnd).Bytes()},
        {"v15 a record followed by a u32", 15,
         ByteWriter().U8(0).U8(1).Raw(record).U32(7).Zeros(16).U8(0).U8(0).Raw(kEnd).Bytes()},
        {"v15 x=255 with y=FFFFFFFF", 15,
         ByteWriter().U8(0).U8(0).Zeros(16).U8(0).U8(255).U32(0xFFFFFFFF).U32(1).Raw(kEnd).Bytes()},
        {"v27 x=255 with a plain y", 27,
         ByteWriter().U8(0).U8(0).Zeros(17).U8(255).U32(5).U8(0).U8(0).Raw(kEnd).Bytes()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The appended "!" is the stray byte that follows the end marker.
        EXPECT_EQ(Read(WithTrailer(c.version, c.bytes + "!")).page.status, engine::FRF_OK);
    }
}

TEST_F(FrfReaderTest, ExtendedLayoutEndsTheTrailerBeforeItsEndMarker) {
    FrfPageSpec page = SampleFrfPage(27);
    // The end marker is patched to 0x55, so the read passes only if the extended layout ends the
    // trailer before reaching it.
    page.trailerExtendedLayout = true;
    FrfFile file = BuildFrf(page);
    // The end marker that follows is never read.
    for (uint8_t c : {5, 11, 13}) {
        std::string bytes = file.PatchedAt("trailer.end", 0, 0x55);
        bytes[file.At("trailer.layout")] = static_cast<char>(c);
        bytes[file.At("trailer.layout") + 2] = 't'; // compared without letter case
        FrfOutcome outcome = Read(bytes);
        EXPECT_EQ(outcome.page.status, engine::FRF_OK) << int{c};
        // A successful read still reports the trailer as its last phase.
        EXPECT_EQ(outcome.page.phase, engine::FrfPhase::kTrailer);
    }
}

TEST_F(FrfReaderTest, TrailerFailuresGiveTheirResultStepAndOffset) {
    // Each case gives the result, the step (21, 22 or 23) and lastRead, where the failing read
    // began. For example, a file cut inside the end magic reports trailer.end + 4, just after the
    // marker's u32. A wrong version 10 marker reports step 22.
    const FrfFile v15 = BuildFrf(SampleFrfPage(15));
    const FrfFile v10 = BuildFrf(SampleFrfPage(10));
    FrfPageSpec layoutPage = SampleFrfPage(27);
    layoutPage.trailerExtendedLayout = true;
    const FrfFile v27 = BuildFrf(layoutPage);
    struct Case {
        const char* name;
        std::string bytes;
        int result, step;
        std::size_t offset;
    };
    const Case cases[] = {
        {"end of frames must be 0", v15.PatchedAt("trailer", 0, 1), engine::FRF_BAD_FORMAT, 21,
         v15.At("trailer")},
        {"cut in the version 15 block", v15.TruncatedAt("trailer.block", 5), engine::FRF_READ_FAILED, 22,
         v15.At("trailer.block")},
        {"wrong end marker", v15.PatchedAt("trailer.end", 3, 0), engine::FRF_BAD_FORMAT, 23,
         v15.At("trailer.end")},
        {"cut in the end magic", v15.TruncatedAt("trailer.end", 6), engine::FRF_READ_FAILED, 23,
         v15.At("trailer.end") + 4},
        {"version 10 end marker", v10.PatchedAt("trailer.end", 5, 'X'), engine::FRF_BAD_FORMAT, 22,
         v10.At("trailer.end") + 4},
        {"layout kind 7", v27.PatchedAt("trailer.layout", 0, 7), engine::FRF_BAD_FORMAT, 22,
         v27.At("trailer.layout")},
        {"layout name length 28", v27.PatchedAt("trailer.layout", 1, 28), engine::FRF_BAD_FORMAT, 22,
         v27.At("trailer.layout") + 1},
        {"other layout name", v27.PatchedAt("trailer.layout", 12, '_'), engine::FRF_BAD_FORMAT, 22,
         v27.At("trailer.layout") + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrfOutcome outcome = Read(c.bytes);
        EXPECT_EQ(outcome.page.phase, engine::FrfPhase::kTrailer);
        EXPECT_EQ(outcome.page.status, c.result);
        EXPECT_EQ(outcome.page.step, c.step);
        EXPECT_EQ(outcome.lastRead, static_cast<int64_t>(c.offset));
        // The page has been started and is left for the caller to end or abort.
        EXPECT_NE(outcome.script.find("(page 0 0 2480 3508"), std::string::npos);
    }
}
