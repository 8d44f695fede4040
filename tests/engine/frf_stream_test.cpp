// The work-file stream: buffered little-endian reads, pushback, seeks, the
// offsets diagnostics print, and failures that never read or allocate past the end.
#include "engine/frf_stream.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

using engine::FrfStream;

namespace {

// Views the string's bytes as unsigned bytes without copying. The span stays valid only while the
// string lives, and each test keeps its data string for its whole run.
std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Counting bytes 0, 1, 2, ... (mod 256).
std::string Counting(std::size_t n) {
    // Each byte equals its own offset mod 256, so any value read can be checked against where it
    // was read. For example, bytes 15998..16001 are 7E 7F 80 81, which read little-endian as
    // 0x81807F7E.
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(i & 0xFF);
    return s;
}

} // namespace

// The same 40000 bytes are opened from a file and from memory, and both streams must give
// identical values and offsets.
TEST(FrfStream, ReadsLittleEndianValuesAcrossBufferRefillsFromFileAndMemory) {
    const std::string data = Counting(40000);
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "a.frf", data);
    FrfStream fromFile, fromMemory;
    ASSERT_TRUE(fromFile.Open(dir / "a.frf"));
    ASSERT_TRUE(fromMemory.OpenMemory(Bytes(data)));
    for (FrfStream* s : {&fromFile, &fromMemory}) {
        EXPECT_EQ(s->FileSize(), 40000);
        // Before anything is read, LastReadPosition reports -1.
        EXPECT_EQ(s->LastReadPosition(), -1);
        ASSERT_TRUE(s->Skip(15998)); // 0x3E7E
        uint32_t value = 0;
        ASSERT_TRUE(s->ReadU32(value)); // straddles the first refill
        EXPECT_EQ(value, 0x81807F7Eu);
        // LastReadPosition is where the last read began (15998), while Position is where the next
        // one begins (15998 + 4 = 16002).
        EXPECT_EQ(s->LastReadPosition(), 15998);
        EXPECT_EQ(s->Position(), 16002);
        // After the skip the position is 16002 + 20000 = 36002. The u16 is therefore bytes 36002
        // and 36003 mod 256, low byte first.
        ASSERT_TRUE(s->Skip(20000)); // beyond the buffer: served by moving the source
        uint16_t half = 0;
        ASSERT_TRUE(s->ReadU16(half));
        EXPECT_EQ(half, (36002 & 0xFF) | (((36003) & 0xFF) << 8));
        // Seek also sets the last-read offset, so after Seek(3) it reports 3 before any byte is
        // read.
        s->Seek(3);
        EXPECT_EQ(s->LastReadPosition(), 3);
        uint8_t byte = 0;
        ASSERT_TRUE(s->ReadU8(byte));
        EXPECT_EQ(byte, 3);
        // A pushed-back byte is served first and moves the position back.
        s->PushBack(&byte, 1);
        EXPECT_EQ(s->Position(), 3);
        // The u16 takes the pushed-back byte 3 first and then data byte 4, giving 0x0403 and
        // leaving the position at 5.
        ASSERT_TRUE(s->ReadU16(half));
        EXPECT_EQ(half, 0x0403);
        EXPECT_EQ(s->Position(), 5);
    }
}

// Each case first skips 2 of the 10 bytes and then runs past the end. The failure must set AtEnd
// and clamp the position to the size.
TEST(FrfStream, RunningIntoTheEndFailsEveryLaterRead) {
    const std::string data = Counting(10);
    struct Case {
        const char* name;
        uint64_t skipFirst;
        bool viaRead; // an 8-byte read instead of the skip
        int64_t lastRead, position;
    };
    // For both skips, the last read stays at 2, where the skip began, and the position clamps to
    // 10. A skip of 2^40 must fail in the same way. In the read case, the 8-byte read covers bytes
    // 2..9 and the 1-byte read at 10 fails, so the last read is 2 + 8 = 10.
    const Case cases[] = {
        {"skip one past the end", 11, false, 2, 10},
        {"skip of 2^40 bytes", uint64_t{1} << 40, false, 2, 10},
        {"read running over the end", 0, true, 2, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrfStream s;
        s.OpenMemory(Bytes(data));
        ASSERT_TRUE(s.Skip(2));
        uint8_t eight[8];
        // The 1-byte read runs only if the 8-byte read succeeded, because && short-circuits.
        bool ok = c.viaRead ? s.Read(eight, 8) && s.Read(eight, 1) : s.Skip(c.skipFirst);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(s.AtEnd());
        EXPECT_EQ(s.LastReadPosition(), c.lastRead + (c.viaRead ? 8 : 0));
        EXPECT_EQ(s.Position(), c.position);
        // Later reads fail at once and leave the offsets alone; a seek does not clear the end.
        uint8_t byte;
        EXPECT_FALSE(s.ReadU8(byte));
        s.Seek(0);
        EXPECT_FALSE(s.ReadU8(byte));
        // This 0 comes from the Seek, not from the failed read after it.
        EXPECT_EQ(s.LastReadPosition(), 0);
    }
}

// Reading a run of u16 fields at once must leave the stream exactly as the single
// reads would: values, offsets and end state, also where the run crosses a refill,
// meets pushed-back bytes or runs into the end.
TEST(FrfStream, U16RunMatchesSingleReadsAtBufferEdgesPushbackAndTheEnd) {
    // The data is one buffer plus 7 bytes long. Starts near kBufferSize make a run cross the
    // refill, and starts near the size make it run into the end.
    const std::string data = Counting(FrfStream::kBufferSize + 7);
    const std::size_t size = data.size();
    // Starts 0 and 1 cover an even and an odd offset. The two ranges, kBufferSize-9..kBufferSize+1
    // and size-9..size, place the eight-byte run on both sides of each edge.
    std::vector<std::size_t> starts = {0, 1};
    for (std::size_t at = FrfStream::kBufferSize - 9; at <= FrfStream::kBufferSize + 1; ++at)
        starts.push_back(at);
    for (std::size_t at = size - 9; at <= size; ++at) starts.push_back(at);
    for (std::size_t start : starts) {
        for (bool pushback : {false, true}) {
            SCOPED_TRACE("start " + std::to_string(start) + (pushback ? " after pushback" : ""));
            FrfStream run, single;
            run.OpenMemory(Bytes(data));
            single.OpenMemory(Bytes(data));
            for (FrfStream* s : {&run, &single}) {
                if (start > 0) {
                    ASSERT_TRUE(s->Skip(start));
                }
                uint8_t two[2];
                // With pushback, two bytes are read and pushed back, so the run starts by
                // consuming pushed-back bytes. If that read fails near the end, nothing is pushed
                // back.
                if (pushback && s->Read(two, 2)) s->PushBack(two, 2);
            }
            uint16_t byRun[4] = {}, bySingle[4] = {};
            bool runOk = run.ReadU16s(byRun, 4);
            bool singleOk = true;
            for (uint16_t& value : bySingle) {
                singleOk = single.ReadU16(value);
                if (!singleOk) break;
            }
            EXPECT_EQ(runOk, singleOk);
            // Four u16 values need 8 bytes, so the run succeeds only when start + 8 <= size. For
            // example, a start of size - 8 succeeds and size - 7 fails.
            EXPECT_EQ(runOk, start + 8 <= size);
            EXPECT_EQ(std::vector<uint16_t>(byRun, byRun + 4), std::vector<uint16_t>(bySingle, bySingle + 4));
            EXPECT_EQ(run.Position(), single.Position());
            EXPECT_EQ(run.LastReadPosition(), single.LastReadPosition());
            EXPECT_EQ(run.AtEnd(), single.AtEnd());
            uint8_t next = 0, nextSingle = 0;
            // Reading one more byte on both streams checks that a failed run leaves the same end
            // state, and a successful one the same position.
            EXPECT_EQ(run.ReadU8(next), single.ReadU8(nextSingle));
            EXPECT_EQ(next, nextSingle);
        }
    }
}

TEST(FrfStream, SkippingToTheExactEndSucceedsAndZeroLengthReadsFail) {
    const std::string data = Counting(10);
    FrfStream s;
    s.OpenMemory(Bytes(data));
    // A zero-length skip fails and records no offset, so LastReadPosition stays -1.
    EXPECT_FALSE(s.Skip(0));
    EXPECT_EQ(s.LastReadPosition(), -1);
    EXPECT_TRUE(s.Skip(10));
    // Skipping exactly to the end succeeds without setting AtEnd. Only the read that then finds no
    // byte fails, and it records 10.
    EXPECT_FALSE(s.AtEnd());
    uint8_t byte;
    EXPECT_FALSE(s.ReadU8(byte));
    EXPECT_EQ(s.LastReadPosition(), 10);
}

TEST(FrfStream, SkipRecordsFailsWhereTheFirstRecordThatDoesNotFitStarts) {
    const std::string data = Counting(100);
    FrfStream s;
    s.OpenMemory(Bytes(data));
    // The 100 bytes hold three 30-byte records, at 0..89. The fourth starts at 90 and does not
    // fit, so the failure is recorded at 90 and the position moves to 100, even though the record
    // count is huge.
    s.SkipRecords(30, 4'000'000'000u); // three records fit; the fourth starts at 90
    EXPECT_TRUE(s.AtEnd());
    EXPECT_EQ(s.LastReadPosition(), 90);
    EXPECT_EQ(s.Position(), 100);
}

TEST(FrfStream, OpeningSomethingOtherThanAFileFails) {
    testsupport::TempDir dir;
    // Both a missing path and a directory must fail to open. OpenFailed then reports it, and every
    // read fails.
    for (const std::string& path : {dir / "missing.frf", dir.Path().string()}) {
        FrfStream s;
        EXPECT_FALSE(s.Open(path)) << path;
        EXPECT_TRUE(s.OpenFailed());
        uint8_t byte;
        EXPECT_FALSE(s.ReadU8(byte));
    }
}

TEST(FrfStream, WideTextMapsTheLayoutMarksAndRespectsItsField) {
    // "a", U+00AC, U+2028, "й" as UTF-16LE
    const std::string data("a\0\xAC\0\x28\x20\x39\x04", 8);
    FrfStream s;
    s.OpenMemory(Bytes(data));
    std::string field;
    // The four units convert to "a", byte 1 for U+00AC, byte 2 for U+2028 and two UTF-8 bytes for
    // the last letter, 5 bytes in all. The result is that length plus one, so it is 6 here and 1
    // for an empty text.
    EXPECT_EQ(s.ReadWideText(field, 100, 4), 6u);
    EXPECT_EQ(s.WideText(), std::u16string(u"a\x01\x02й"));
    EXPECT_EQ(field, "a\x01\x02й");

    struct Case {
        const char* name;
        std::size_t capacity;
        uint64_t count;
        std::size_t result;
        int64_t position; // after the call
    };
    // A capacity of 5 lets the stream read all 8 bytes (position 8) before the 6-byte result is
    // refused. A capacity of 4, or a count of four billion, is refused before anything is read, so
    // the position stays 0.
    const Case cases[] = {
        {"no units is the empty text", 10, 0, 1, 0},
        {"converted text one byte too long", 5, 4, 0, 8},
        {"count that cannot fit is not read", 4, 4, 0, 0},
        {"count of four billion is not read", 40000, 4'000'000'000u, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrfStream t;
        t.OpenMemory(Bytes(data));
        EXPECT_EQ(t.ReadWideText(field, c.capacity, c.count), c.result);
        EXPECT_EQ(t.Position(), c.position);
    }
}

// PeekAt reads from any absolute offset and returns how many bytes it got. Afterwards the
// position, the last-read offset and any pushed-back bytes are unchanged.
TEST(FrfStream, PeekingReadsAnywhereWithoutMovingTheStream) {
    const std::string data = Counting(40000);
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "a.frf", data);
    FrfStream fromFile, fromMemory;
    ASSERT_TRUE(fromFile.Open(dir / "a.frf"));
    ASSERT_TRUE(fromMemory.OpenMemory(Bytes(data)));
    for (FrfStream* s : {&fromFile, &fromMemory}) {
        uint16_t value = 0;
        ASSERT_TRUE(s->Skip(16010)); // past the first buffer
        ASSERT_TRUE(s->ReadU16(value));
        const uint8_t back[] = {0xAA, 0xBB};
        s->PushBack(back, 2);

        uint8_t peeked[4] = {};
        EXPECT_EQ(s->PeekAt(3, peeked, 4), 4u);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(peeked), 4), data.substr(3, 4));
        // 39998 leaves two bytes before the end, and 40000 leaves none.
        EXPECT_EQ(s->PeekAt(39998, peeked, 4), 2u); // the end cuts it short
        EXPECT_EQ(s->PeekAt(40000, peeked, 4), 0u);

        EXPECT_EQ(s->Position(), 16010);
        EXPECT_EQ(s->LastReadPosition(), 16010);
        ASSERT_TRUE(s->ReadU16(value));
        // The pushed-back AA BB are served first, then reading resumes at data offset 16012, where
        // the earlier u16 left off.
        EXPECT_EQ(value, 0xBBAA);
        ASSERT_TRUE(s->ReadU16(value));
        EXPECT_EQ(value, (16012 & 0xFF) | ((16013 & 0xFF) << 8));
    }
}
