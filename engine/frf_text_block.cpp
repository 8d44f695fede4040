/*
 * Reads one text block as six sections in order: a begin marker, the block's text, a record table,
 * the character boxes, a mask array and the layout. The text section sets n, the unit count, and
 * later sections check their counts against n + 1. The text and boxes go to the script writer
 * unless the block is kUnlistedBlock. Each section counts its step from its kFirstSteps entry. The
 * first failure stops the block and, unless unrecognized content is ignored, reports its kind,
 * frame, block, step and last read offset.
 */
#include "engine/frf_text_block.h"

#include <vector>

#include "engine/checked_output.h"
#include "engine/conversion_sink.h"
#include "engine/frf_fields.h"
#include "engine/script_writer.h"

#include <cstdarg>
#include <cstdio>
#include <memory>

namespace engine {

void FrfContext::Report(const char* format, ...) {
    if (options.sink == nullptr) return;
    va_list args;
    va_start(args, format);
    std::string text = FormatText(format, args);
    va_end(args);
    options.sink->Message(text);
}

// Writes only when both a picture file and an output object are set.
void WritePictureNote(const FrfContext& context, const char* format, ...) {
    std::FILE* out = context.options.pictures;
    if (out == nullptr || context.options.output == nullptr) return;
    va_list args;
    va_start(args, format);
    context.options.output->PrintV(out, format, args);
    va_end(args);
}

// Versions other than 6 need a marker byte 4, then skip 33 bytes and n seven-byte records plus two
// more bytes. Version 6 has no marker, and its text section may start right after 64 skipped
// bytes.
int ReadBlockBegin(FrfContext& context, int& step) {
    FrfStream& s = context.stream;
    if (context.info.version != 6) {
        ++step;
        FRF_TRY(ExpectU8(s, 4));
        ++step;
        s.Skip(33);
        uint32_t n;
        FRF_TRY(ReadU32(s, n));
        s.Skip(7ull * n + 2);
        return FRF_OK;
    }
    s.Skip(64);
    ++step;
    const int64_t remembered = s.Position();
    uint8_t x;
    FRF_TRY(ReadU8(s, x));
    if (x != 0) {
        // The pushed-back byte is read again as the text's count byte.
        s.PushBack(&x, 1);
        return FRF_OK;
    }
    ++step;
    uint32_t y;
    FRF_TRY(ReadU32(s, y));
    // Unless both are 0, x and y are the start of the text section.
    if (y == 0)
        s.Skip(3);
    else
        s.Seek(remembered);
    return FRF_OK;
}

int ReadBlockText(FrfContext& context, int blockNumber, uint32_t& n, int& step) {
    FrfStream& s = context.stream;
    ++step;
    uint8_t small;
    FRF_TRY(ReadU8(s, small));
    n = small;
    uint32_t large;
    // A count byte of 255 means a u32 count follows. If that read fails, the stream is at its end,
    // so the text read below fails too.
    if (small == 255 && s.ReadU32(large)) n = large;
    ++step;
    // The narrow form of the text is only measured: it must fit its field. A
    // count beyond the field fails before anything is read or allocated.
    if (s.ReadWideText(nullptr, kBlockTextField, n) == 0) return FRF_READ_FAILED;
    if (blockNumber != kUnlistedBlock && context.writer != nullptr)
        context.writer->SetBlockText(s.WideText().c_str(), static_cast<int>(n));
    return FRF_OK;
}

int ReadBlockUnknown1(FrfContext& context, uint32_t n, int& step) {
    FrfStream& s = context.stream;
    ++step;
    FRF_TRY(ExpectU32(s, n + 1));
    ++step;
    // m must be at least 1; version 27 records are 59 bytes each, others 36.
    uint32_t m;
    FRF_TRY(ReadU32(s, m));
    if (m == 0) return FRF_BAD_FORMAT;
    if (context.info.version == 27)
        s.SkipRecords(59, m);
    else
        s.Skip(36ull * m);
    return FRF_OK;
}

namespace {

// One entry of the version-27 second character table.
int ReadCharTableEntry(FrfStream& s, uint8_t& flag) {
    // flag carries over from entry to entry, starting at 1. In each of up to four pairs e, f, a
    // 255 carries 4 more bytes and a 254 carries 2 (for e, not in the first pair). A nonzero flag
    // ends the entry at a zero e, with one more byte after the first pair. A zero flag ends it
    // when the first f is 255, after 6 more bytes, and sets flag back to 1. An entry that runs
    // through all four pairs is rejected.
    FRF_TRY(ReadU8(s, flag));
    if (flag == 254) FRF_TRY(IgnoreU16(s));
    for (int j = 0; j < 4; ++j) {
        uint8_t e, f;
        FRF_TRY(ReadU8(s, e));
        if (e == 255) {
            s.Skip(4);
        } else if (e == 254 && j > 0) {
            s.Skip(2);
        } else if (flag != 0 && e == 0) {
            if (j > 0) FRF_TRY(IgnoreU8(s));
            return FRF_OK;
        }
        FRF_TRY(ReadU8(s, f));
        if (f == 255)
            s.Skip(4);
        else if (f == 254)
            s.Skip(2);
        if (j == 0 && flag == 0 && f == 255) {
            s.Skip(6);
            flag = 1;
            return FRF_OK;
        }
    }
    return FRF_BAD_FORMAT;
}

int ReadSecondCharTable(FrfStream& s, uint32_t n) {
    uint8_t flag = 1;
    uint32_t m;
    FRF_TRY(ReadU32(s, m));
    // The table is empty or has n + 1 entries. A nonzero flag after it adds three zero bytes
    // before the final five.
    if (m != 0 && m != n + 1) return FRF_BAD_FORMAT;
    for (uint32_t i = 0; i < m; ++i) FRF_TRY(ReadCharTableEntry(s, flag));
    if (flag != 0) FRF_TRY(ExpectZeros(s, 3));
    return ExpectZeros(s, 5);
}

} // namespace

int ReadBlockCharBoxes(FrfContext& context, int blockNumber, uint32_t n, int& step) {
    FrfStream& s = context.stream;
    ScriptWriter* writer = blockNumber == kUnlistedBlock ? nullptr : context.writer;
    ++step;
    uint32_t count;
    FRF_TRY(ReadU32(s, count));
    // A box count of 0, or a text count of 0, skips the n + 1 match.
    if (count != 0 && n != 0 && count != n + 1) return FRF_BAD_FORMAT;
    if (writer != nullptr) writer->BeginCharBoxes(count);
    // The whole table in one read when the file holds it (the usual case); a table
    // that runs past the end is read box by box, so the failure falls where it would.
    const uint64_t tableBytes = 8 * static_cast<uint64_t>(count);
    if (count > 0 && tableBytes <= static_cast<uint64_t>(s.Remaining())) {
        std::unique_ptr<uint8_t[]> table(new uint8_t[static_cast<std::size_t>(tableBytes)]);
        if (!s.Read(table.get(), static_cast<std::size_t>(tableBytes))) return FRF_READ_FAILED;
        if (writer != nullptr) writer->AddCharBoxes(table.get(), count);
        count = 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t box[4]; // left, top, right, bottom
        if (!s.ReadU16s(box, 4)) return FRF_READ_FAILED;
        if (writer != nullptr) writer->AddCharBox(box[0], box[1], box[2], box[3]);
    }
    ++step;
    if (context.info.version != 27) return ExpectU8(s, 0);
    return ReadSecondCharTable(s, n);
}

int ReadBlockMaskArray(FrfContext& context, uint32_t n, int& step) {
    FrfStream& s = context.stream;
    ++step;
    FRF_TRY(ExpectU32(s, n + 1));
    // n + 1 bytes, twice in version 27.
    s.Skip(n + 1ull);
    if (context.info.version == 27) s.Skip(n + 1ull);
    return FRF_OK;
}

namespace {

// The step number each section of a block starts counting from.
constexpr int kFirstSteps[] = {190, 200, 210, 220, 230, 240};

int ReadSection(FrfContext& context, int index, int blockNumber, uint32_t& n, int& step) {
    switch (index) {
    case 0:
        return ReadBlockBegin(context, step);
    case 1:
        return ReadBlockText(context, blockNumber, n, step);
    case 2:
        return ReadBlockUnknown1(context, n, step);
    case 3:
        return ReadBlockCharBoxes(context, blockNumber, n, step);
    case 4:
        return ReadBlockMaskArray(context, n, step);
    default:
        return ReadBlockLayout(context, blockNumber, n, step);
    }
}

} // namespace

int ReadTextBlock(FrfContext& context, int frameNumber, int blockNumber) {
    FrfStream& s = context.stream;
    uint32_t n = 0;
    // Example: if section 2 rejects m = 0, its step went 210, 211, 212, and the report shows
    // frame:block:212.
    for (int index = 0; index < 6; ++index) {
        int step = kFirstSteps[index];
        int result = ReadSection(context, index, blockNumber, n, step);
        if (result == FRF_OK) continue;
        if (!context.options.ignoreUnrecognized) {
            context.Report(result == FRF_READ_FAILED ? "\nUnexpected End-Of-File" : "\nInvalid FRF format");
            context.Report(" (%d:%d:%d) offset=%08lX", frameNumber, blockNumber, step,
                           static_cast<unsigned long>(s.LastReadPosition()));
        }
        return result;
    }
    return FRF_BLOCK_DONE;
}

} // namespace engine
