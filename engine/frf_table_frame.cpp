/*
 * Reads a table frame in this order: a version-dependent preamble, a block of 16-byte records, a
 * head section in version 27, and the table descriptor giving the cell count. Then, for each cell,
 * it reads a cell descriptor followed by a full text frame body. step advances once per section,
 * so a failure names which of the three sections stopped. Each cell's body counts from its own
 * counter, preset to kTextFrameBodyStepPreset.
 */
#include "engine/frf_table_frame.h"

#include "engine/frf_fields.h"
#include "engine/frf_step_presets.h"
#include "engine/frf_text_frame.h"

namespace engine {
namespace {

int ReadVersion27TableHead(FrfStream& s) {
    uint8_t c, e;
    uint32_t h;
    FRF_TRY(ReadU8(s, c));
    if (c != 0) {
        if (c != 1) return FRF_BAD_FORMAT;
        FRF_TRY(SkipCountedBytes(s));
    }
    FRF_TRY(ExpectU8(s, 2));
    FRF_TRY(ReadU8(s, e));
    if (e == 3) {
        FRF_TRY(SkipCountedBytes(s));
        FRF_TRY(ExpectU8(s, 1));
        FRF_TRY(ReadU32(s, h));
        if (h != 0) s.Skip(13ull * h);
        FRF_TRY(ExpectU32(s, 0));
    } else if (e == 2 || e == 4) {
        FRF_TRY(ExpectU8(s, 1));
        FRF_TRY(ReadU32(s, h));
        s.Skip(13ull * h);
        FRF_TRY(IgnoreU32(s));
    } else {
        return FRF_BAD_FORMAT;
    }
    return SkipCountedUnits(s);
}

int ReadTableDescriptor(FrfStream& s, uint32_t& cells) {
    FRF_TRY(ExpectU32(s, 0));
    uint8_t rows, columns;
    FRF_TRY(ReadU8(s, rows));
    FRF_TRY(ReadU8(s, columns));
    FRF_TRY(ReadCount(s, cells));
    // Example: 2 rows and 3 columns give 2 * 11 - 1 + 3 * 10 = 51 bytes to skip.
    int64_t size = int64_t{rows} * (columns + 8) - 1 + int64_t{columns} * (rows + 8);
    // An empty grid gives -1: a skip that can only run into the end.
    s.Skip(size >= 0 ? static_cast<uint64_t>(size) : UINT64_MAX);
    return FRF_OK;
}

int ReadCellDescriptor(FrfContext& context, uint32_t cell) {
    FrfStream& s = context.stream;
    const int version = context.info.version;
    uint8_t y;
    FRF_TRY(IgnoreU8(s));
    FRF_TRY(ReadU8(s, y));
    // The first cell carries one more byte, and its y picks the length; y = 4 is accepted only in
    // version 27.
    if (cell == 0) {
        FRF_TRY(IgnoreU8(s));
        if (y == 1) {
            s.Skip(27);
        } else if (y == 2) {
            s.Skip(22);
        } else if (y == 4 && version == 27) {
            s.Skip(22);
            FRF_TRY(SkipCountedUnits(s));
        } else {
            return FRF_BAD_FORMAT;
        }
    } else if (version == 27) {
        s.Skip(23);
        FRF_TRY(SkipCountedUnits(s));
    } else {
        s.Skip(version == 6 ? 27 : 22);
    }
    return FRF_OK;
}

} // namespace

int ReadTableFrame(FrfContext& context, int /*frameNumber*/, int& step) {
    FrfStream& s = context.stream;
    const int version = context.info.version;
    ++step;
    if (version == 27) {
        FRF_TRY(ExpectU8(s, 2));
        s.Skip(2);
    }
    FRF_TRY(SkipCountedBytes(s));
    FRF_TRY(IgnoreU8(s));
    s.Skip(version == 27 ? 39 : 25);

    ++step;
    uint32_t n;
    FRF_TRY(ReadU32(s, n));
    s.Skip(16ull * n);
    if (version == 27) FRF_TRY(ReadVersion27TableHead(s));

    ++step;
    uint32_t cells;
    FRF_TRY(ReadTableDescriptor(s, cells));

    for (uint32_t i = 0; i < cells; ++i) {
        FRF_TRY(ReadCellDescriptor(context, i));
        int cellStep = kTextFrameBodyStepPreset;
        // inTableCell is true only while a cell's body is read. Results other than the two
        // failures, such as FRF_LAST_FRAME, let the loop go on to the next cell.
        context.inTableCell = true;
        int result = ReadTextFrameBody(context, static_cast<int>(i + 1), cellStep);
        context.inTableCell = false;
        if (FrfFailed(result)) return result;
    }
    if (version == 27) s.Skip(1);
    s.Skip(4);
    return 1;
}

} // namespace engine
