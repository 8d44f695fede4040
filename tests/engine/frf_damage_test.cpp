// Damaged work files: every truncation of a real page and counts of billions
// fail as read failures, quickly and without allocating for the count.
#include "tests/engine/frf_reader_fixture.h"

using namespace enginetest;
using namespace testsupport;

namespace {

// Reads bytes with no script and no messages; the page status.
engine::FrfPageStatus ReadQuietly(const std::string& bytes) {
    engine::OutputRecord output;
    // The reader reaches this writer through context.writer, so it must outlive ReadFrfPage and is
    // finished only after the read.
    engine::ScriptWriter writer(output, nullptr, true, true, nullptr, "x.txt", true, 3);
    engine::FrfContext context;
    context.writer = &writer;
    context.options.ignoreUnrecognized = true;
    // The span does not own the bytes, so the caller's string must stay alive for the whole read.
    context.stream.OpenMemory(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    engine::FrfPageStatus page = engine::ReadFrfPage(context);
    writer.Finish();
    return page;
}

} // namespace

TEST_F(FrfReaderTest, EveryTruncationOfAPageFails) {
    for (int version : {6, 10, 15, 27}) {
        SCOPED_TRACE(version);
        const std::string bytes = BuildFrf(SampleFrfPage(version)).bytes;
        // Every proper prefix, from empty up to one byte short, must end in a read failure or a
        // bad format, never a successful page.
        for (std::size_t size = 0; size < bytes.size(); ++size) {
            int status = ReadQuietly(bytes.substr(0, size)).status;
            ASSERT_TRUE(status == engine::FRF_READ_FAILED || status == engine::FRF_BAD_FORMAT) << size;
        }
        // The whole file reads as FRF_OK, so the failures above come from truncation alone.
        EXPECT_EQ(ReadQuietly(bytes).status, engine::FRF_OK);
    }
}

TEST_F(FrfReaderTest, CountsOfBillionsAreReadFailures) {
    const uint32_t billions = 4'000'000'000u;
    FrfPageSpec text = SampleFrfPage(27);
    const FrfFile v27 = BuildFrf(text);
    const FrfFile v15 = BuildFrf(SampleFrfPage(15));
    const FrfFile v10 = BuildFrf(SampleFrfPage(10));
    // Overwrites the four bytes that lie `extra` bytes past the named mark with ByteWriter's
    // encoding of value; the file keeps its size.
    auto withU32 = [](const FrfFile& file, const std::string& mark, std::size_t extra, uint32_t value) {
        std::string bytes = file.bytes;
        bytes.replace(file.At(mark) + extra, 4, ByteWriter().U32(value).Bytes());
        return bytes;
    };
    FrfPageSpec empty = SampleFrfPage(15);
    std::get<FrfTextFrameSpec>(empty.frames[0]).blocks[0] = FrfBlockSpec{}; // N = 0: any box count
    const FrfFile emptyBlock = BuildFrf(empty);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each case puts the huge count at a different place the reader takes a count from, located
    // relative to marks that BuildFrf records.
    const Case cases[] = {
        {"v27 records of unknown block 1", withU32(v27, "frame1.block1.unknown1", 4, billions)},
        {"v15 records of unknown block 1", withU32(v15, "frame1.block1.unknown1", 4, billions)},
        {"char boxes of an empty block", withU32(emptyBlock, "frame1.block1.boxes", 0, billions)},
        {"languages of a text frame", withU32(v15, "frame1.body", 1 + 2 * 7 + 5, billions)},
        {"frame-end records", withU32(v15, "frame1.end", 5, billions)},
        {"version 10 picture records", withU32(v10, "frame2.picture", 29, billions)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Read(c.bytes).page.status, engine::FRF_READ_FAILED);
    }
    // A count of 255 + u32 in the trailers.
    for (int version : {10, 15}) {
        FrfPageSpec trailer = SampleFrfPage(version);
        // The trailer override replaces the sample's trailer bytes with this count encoding.
        trailer.overrides["trailer"] = ByteWriter().U8(0).U8(255).U32(billions).Bytes();
        EXPECT_EQ(Read(trailer).page.status, engine::FRF_READ_FAILED) << version;
    }
    // Cells of a table that ends with the file.
    FrfTableFrameSpec table;
    // One empty text cell gives the table a 1 x 1 grid.
    table.cells = {FrfTextFrameSpec{}};
    FrfPageSpec cells;
    cells.frames = {table};
    const FrfFile cellFile = BuildFrf(cells);
    // TruncatedAt cuts the file at the table's end mark, so the cells run to the end of the file.
    std::string bytes = cellFile.TruncatedAt("frame1.tableEnd");
    // The count precedes the 17 bytes of the 1 x 1 grid.
    bytes.replace(cellFile.At("frame1.cell1") - 18, 1, ByteWriter().U8(255).U32(billions).Bytes());
    EXPECT_EQ(Read(bytes).page.status, engine::FRF_READ_FAILED);
}
