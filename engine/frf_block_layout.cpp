// The layout section of a text block: run tables, line and paragraph rectangles,
// and the trailing blocks, by version.
#include "engine/frf_fields.h"
#include "engine/frf_text_block.h"
#include "engine/script_writer.h"

namespace engine {
namespace {

// Run lengths are summed in 64 bits so that no wrap-around can fake the total.
int ExpectSum(uint64_t sum, uint32_t n) {
    // FRF_BAD_FORMAT unless the run lengths add up exactly to the block's character count n.
    return sum == n ? FRF_OK : FRF_BAD_FORMAT;
}

// The first run table of version 10: runs that may carry a picture embedded in the text.
int ReadVersion10Runs(const FrfContext& context, FrfStream& s, uint32_t k, uint32_t n) {
    // Each run is a length and a picture flag, and a flag of 0 means no picture data follows.
    uint64_t sum = 0;
    for (uint32_t i = 0; i < k; ++i) {
        uint32_t length, picture;
        FRF_TRY(ReadU32(s, length));
        sum += length;
        FRF_TRY(ReadU32(s, picture));
        if (picture == 0) continue;
        // A bitmap-information header (40 bytes) and the picture's data.
        s.Skip(4);
        FRF_TRY(ExpectU32(s, 40));
        FRF_TRY(IgnoreU32(s));
        FRF_TRY(IgnoreU32(s));
        s.Skip(28);
        uint32_t size;
        FRF_TRY(ReadU32(s, size));
        s.Skip(size);
        WritePictureNote(context, "\nPicture in text (fnBlock_Unknow2)");
    }
    return ExpectSum(sum, n);
}

// k runs of (u32 length, skip(14)).
int ReadFixedRuns(FrfStream& s, uint32_t k, uint32_t n) {
    uint64_t sum = 0;
    for (uint32_t i = 0; i < k; ++i) {
        uint32_t length;
        FRF_TRY(ReadU32(s, length));
        sum += length;
        s.Skip(14);
    }
    return ExpectSum(sum, n);
}

// The table opens by repeating n, and an empty block then has a run count of 0 and nothing else.
// Version 6 allows exactly one run, which must cover all n characters. Version 10 may embed
// pictures, and 15 and 27 use fixed 18-byte runs.
int ReadFirstRunTable(FrfContext& context, uint32_t n) {
    FrfStream& s = context.stream;
    FRF_TRY(ExpectU32(s, n));
    if (n == 0) return ExpectU32(s, 0);
    uint32_t k;
    FRF_TRY(ReadU32(s, k));
    switch (context.info.version) {
    case 10:
        return ReadVersion10Runs(context, s, k, n);
    case 6:
        if (k != 1) return FRF_BAD_FORMAT;
        FRF_TRY(ExpectU32(s, n));
        return ExpectU32(s, 0);
    default:
        return ReadFixedRuns(s, k, n);
    }
}

// u32 N; u32 k; k runs of (u32 length, counted units[, u8, counted units, u8]).
int ReadCountedRuns(FrfStream& s, uint32_t n, bool twoMarks) {
    // With twoMarks, each run also carries a byte, a second counted-unit field and another byte.
    // For example, k = 2 runs of lengths 3 and 4 satisfy n = 7.
    FRF_TRY(ExpectU32(s, n));
    uint32_t k;
    FRF_TRY(ReadU32(s, k));
    uint64_t sum = 0;
    for (uint32_t i = 0; i < k; ++i) {
        uint32_t length;
        FRF_TRY(ReadU32(s, length));
        sum += length;
        FRF_TRY(SkipCountedUnits(s));
        if (twoMarks) {
            FRF_TRY(IgnoreU8(s));
            FRF_TRY(SkipCountedUnits(s));
            FRF_TRY(IgnoreU8(s));
        }
    }
    return ExpectSum(sum, n);
}

// Version 15: a third run table and what may be a picture inside a table cell.
int ReadVersion15Tail(const FrfContext& context, FrfStream& s, uint32_t n) {
    FRF_TRY(ReadCountedRuns(s, n, false));
    FRF_TRY(ExpectU32(s, n));
    uint32_t m;
    FRF_TRY(ReadU32(s, m));
    // m selects what follows the table: 3 means a flag byte with 4 optional bytes and a u32, 1
    // means a repeat of n, 0 means nothing more, and any other value is a bad format.
    if (m == 3) {
        uint8_t v;
        FRF_TRY(ReadU8(s, v));
        if (v != 0) s.Skip(4);
        FRF_TRY(IgnoreU32(s));
    } else if (m == 1) {
        FRF_TRY(ExpectU32(s, n));
    } else {
        return m == 0 ? FRF_OK : FRF_BAD_FORMAT;
    }
    uint8_t g;
    FRF_TRY(ReadU8(s, g));
    // A g other than 3 is a count of bytes to skip, allowed only when m is not 3. With m = 3 the g
    // = 3 structure is required, and its end is noted as a picture in a table cell.
    if (g != 3 && m != 3) {
        s.Skip(g);
        return FRF_OK;
    }
    if (g != 3) return FRF_BAD_FORMAT;
    s.Skip(25);
    FRF_TRY(ExpectU32(s, 2));
    s.Skip(2);
    uint32_t q;
    FRF_TRY(ReadU32(s, q));
    s.Skip(16ull * q);
    if (m == 3) {
        s.Skip(5);
        WritePictureNote(context, "\nPicture in table cell");
    }
    return FRF_OK;
}

int ReadVersion27RunKinds(FrfStream& s, uint32_t n) {
    uint32_t r;
    FRF_TRY(ReadU32(s, r));
    // An empty block must list no run kinds. Otherwise each run carries a kind byte that decides
    // how many bytes follow, and any kind not listed is a bad format.
    if (n == 0) return r == 0 ? FRF_OK : FRF_BAD_FORMAT;
    uint64_t sum = 0;
    for (uint32_t i = 0; i < r; ++i) {
        uint32_t length;
        uint8_t t, v;
        uint32_t q;
        FRF_TRY(ReadU32(s, length));
        sum += length;
        FRF_TRY(ReadU8(s, t));
        switch (t) {
        case 0:
        case 2:
        case 4:
        case 8:
            break;
        case 5:
        case 9:
            FRF_TRY(ExpectU8(s, 0));
            break;
        case 10:
            FRF_TRY(ExpectU8(s, 0));
            s.Skip(20);
            FRF_TRY(ReadU32(s, q));
            s.Skip(16ull * q);
            break;
        case 11:
            FRF_TRY(ReadU8(s, v));
            if (v == 0) return FRF_BAD_FORMAT;
            s.Skip(v);
            s.Skip(41);
            break;
        default:
            return FRF_BAD_FORMAT;
        }
    }
    return ExpectSum(sum, n);
}

int ReadVersion27Tail(FrfStream& s, uint32_t n) {
    FRF_TRY(ExpectU8(s, 0));
    uint8_t z;
    FRF_TRY(ReadU8(s, z));
    // z counts extra run tables, at most 3. The first follows one counted-unit field, and each
    // later one follows another.
    if (z > 3) return FRF_BAD_FORMAT;
    FRF_TRY(ExpectZeros(s, 3));
    if (z != 0) {
        FRF_TRY(SkipCountedUnits(s));
        for (int table = 1; table <= z; ++table) {
            if (table > 1) FRF_TRY(SkipCountedUnits(s));
            FRF_TRY(ReadCountedRuns(s, n, false));
        }
    }
    FRF_TRY(ExpectU32(s, n));
    FRF_TRY(SkipCountedUnits(s));
    uint8_t y;
    FRF_TRY(ReadU8(s, y));
    if (y == 255) s.Skip(4);
    FRF_TRY(ExpectU32(s, n));
    return ReadVersion27RunKinds(s, n);
}

// Version 6 has no second table, and version 10 repeats n before fixed runs. Versions 15 and 27
// read runs with two marks, then each reads its own tail.
int ReadSecondRunTable(FrfContext& context, uint32_t n) {
    FrfStream& s = context.stream;
    switch (context.info.version) {
    case 6:
        return FRF_OK;
    case 10: {
        FRF_TRY(ExpectU32(s, n));
        uint32_t k;
        FRF_TRY(ReadU32(s, k));
        return ReadFixedRuns(s, k, n);
    }
    default:
        FRF_TRY(ReadCountedRuns(s, n, true));
        return context.info.version == 15 ? ReadVersion15Tail(context, s, n) : ReadVersion27Tail(s, n);
    }
}

// Builds a little-endian u32 from four bytes, whatever the host byte order.
uint32_t U32At(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

// Each line record is 24 bytes: four u32 values at offsets 0 to 12 and the line's character count
// at 20, with 4 more bytes per line in version 27. The line counts must add up to n, and the
// block's 16-byte rectangle follows. Blocks numbered kUnlistedBlock are read without a writer.
int ReadRectangles(FrfContext& context, int blockNumber, uint32_t n, int& step) {
    FrfStream& s = context.stream;
    ScriptWriter* writer = blockNumber == kUnlistedBlock ? nullptr : context.writer;
    uint8_t lines;
    FRF_TRY(ReadU8(s, lines));
    ++step;
    uint64_t chars = 0;
    for (int i = 0; i < lines; ++i) {
        uint8_t record[24];
        if (!s.Read(record, sizeof record)) return FRF_READ_FAILED;
        if (context.info.version == 27) s.Skip(4);
        uint32_t count = U32At(record + 20);
        chars += count;
        // Lines are handed to the writer before the total is checked, so a mismatch still leaves
        // them with the writer.
        if (writer != nullptr)
            writer->AddLine(U32At(record), U32At(record + 4), U32At(record + 8), U32At(record + 12), count);
    }
    ++step;
    FRF_TRY(ExpectSum(chars, n));
    ++step;
    uint8_t rect[16];
    if (!s.Read(rect, sizeof rect)) return FRF_READ_FAILED;
    if (writer != nullptr)
        writer->WriteBlock(U32At(rect), U32At(rect + 4), U32At(rect + 8), U32At(rect + 12));
    return FRF_OK;
}

int ReadUnknownBlock3(FrfContext& context, int& step) {
    FrfStream& s = context.stream;
    // Version 10 marks this section with 2 and later versions with 1, and the first u32 of the
    // 36-byte record must repeat that mark.
    const uint32_t mark = context.info.version == 10 ? 2 : 1;
    ++step;
    FRF_TRY(ExpectU32(s, mark));
    ++step;
    FRF_TRY(ExpectU32(s, 1));
    ++step;
    uint8_t record[36];
    if (!s.Read(record, sizeof record)) return FRF_READ_FAILED;
    return U32At(record) == mark ? FRF_OK : FRF_BAD_FORMAT;
}

// a = 0 means six zero u32 values, and a = 1 a long fixed record with optional fields. The final
// byte t decides the tail: 3, 5 and 7 carry a counted byte field and then, like 4 and 6, a byte 1,
// while 2 carries one free byte.
int ReadUnknownBlock4Version27(FrfStream& s) {
    uint32_t a;
    FRF_TRY(ReadU32(s, a));
    if (a == 0) {
        for (int i = 0; i < 6; ++i) FRF_TRY(ExpectU32(s, 0));
    } else if (a == 1) {
        s.Skip(79);
        uint8_t v;
        FRF_TRY(ReadU8(s, v));
        if (v == 254) FRF_TRY(IgnoreU16(s));
        for (int i = 0; i < 2; ++i) {
            uint8_t marker;
            FRF_TRY(ReadU8(s, marker));
            if (marker == 255)
                s.Skip(4);
            else if (marker == 254)
                s.Skip(2);
        }
        FRF_TRY(IgnoreU16(s));
        s.Skip(48);
        FRF_TRY(SkipCountedUnits(s));
        s.Skip(31);
    } else {
        return FRF_BAD_FORMAT;
    }
    uint8_t t;
    FRF_TRY(ReadU8(s, t));
    switch (t) {
    case 3:
    case 5:
    case 7:
        FRF_TRY(SkipCountedBytes(s));
        [[fallthrough]];
    case 4:
    case 6:
        return ExpectU8(s, 1);
    case 2:
        return IgnoreU8(s);
    default:
        return FRF_BAD_FORMAT;
    }
}

int ReadUnknownBlock4(FrfContext& context, int& step) {
    FrfStream& s = context.stream;
    if (context.info.version == 27) return ReadUnknownBlock4Version27(s);
    ++step;
    uint32_t n;
    FRF_TRY(ReadU32(s, n));
    if (n != 0) s.Skip(8ull * n);
    ++step;
    uint8_t x, y;
    FRF_TRY(ReadU8(s, x));
    // When x is non-zero, the n 8-byte entries are skipped a second time plus 2 bytes. For
    // example, n = 3 skips 24 bytes and then 26.
    if (x != 0) s.Skip(8ull * n + 2);
    ++step;
    FRF_TRY(ReadU8(s, y));
    if (y != 0) s.Skip(y);
    s.Skip(4);
    return FRF_OK;
}

} // namespace

// Reads the layout that follows a block's characters: both run tables, whose run lengths must each
// sum to n, then the line and block rectangles. Version 6 stops there, 27 leaves out the third
// section, and 10, 15 and 27 end with the fourth.
int ReadBlockLayout(FrfContext& context, int blockNumber, uint32_t n, int& step) {
    const int version = context.info.version;

    ++step;
    FRF_TRY(ReadFirstRunTable(context, n));

    ++step;
    FRF_TRY(ReadSecondRunTable(context, n));

    ++step;
    FRF_TRY(ReadRectangles(context, blockNumber, n, step));

    if (version == 6) return FRF_OK;
    if (version != 27) {
        FRF_TRY(ReadUnknownBlock3(context, step));
    }
    FRF_TRY(ReadUnknownBlock4(context, step));
    return FRF_OK;
}

} // namespace engine
