/*
 * Reads one text frame of the work file in two calls, the preamble and then the body, and skips
 * most bytes by fixed or counted lengths that differ for version 6, version 27 and the other
 * versions. The body reads the language and font lists into a scratch string, gives each paragraph
 * block to ReadTextBlock with its 1-based number, and then reads the frame end. Each function
 * advances the caller's step at every section, so after a failure step shows how far the frame was
 * read.
 */
#include "engine/frf_text_frame.h"

#include "engine/frf_fields.h"
#include "engine/frf_text_block.h"

namespace engine {
namespace {

// Byte limit for each name read into the body's scratch string; the names are not kept.
constexpr std::size_t kLanguageField = 100;

// Version 27, the preamble tail's layout record (marker e = 2): a record chosen by f, a counted skip,
// then either the extended layout (the frame sequence ends) or the usual end.
int ReadVersion27Layout(FrfStream& s) {
    uint8_t f, g;
    uint32_t h;
    FRF_TRY(ReadU8(s, f));
    // The byte f selects the record kind; the kinds skip h records of 13 bytes each, and the
    // product is computed in 64 bits so a large count cannot wrap.
    switch (f) {
    case 3:
    case 5:
        FRF_TRY(SkipCountedBytes(s));
        FRF_TRY(ExpectU8(s, 1));
        FRF_TRY(ReadU32(s, h));
        if (h != 0) s.Skip(13ull * h);
        FRF_TRY(ExpectU32(s, 0));
        break;
    case 4:
        FRF_TRY(ReadU8(s, g));
        if (g == 1) {
            FRF_TRY(ReadU32(s, h));
            if (h != 0) s.Skip(13ull * h);
            s.Skip(4);
        } else if (g == 38) {
            s.PushBack(&g, 1); // the byte is the count that follows
        } else {
            return FRF_BAD_FORMAT;
        }
        break;
    case 2:
        FRF_TRY(ExpectU8(s, 1));
        FRF_TRY(ReadU32(s, h));
        s.Skip(13ull * h);
        FRF_TRY(IgnoreU32(s));
        break;
    default:
        return FRF_BAD_FORMAT;
    }
    FRF_TRY(SkipCountedUnits(s));
    FRF_TRY(IgnoreU32(s));
    FRF_TRY(ExpectU8(s, 0));
    uint8_t j;
    // A zero here ends the record with one more zero. Any other byte is the first byte of the
    // 16-bit count k, so it is pushed back before k is read.
    FRF_TRY(ReadU8(s, j));
    if (j == 0) return ExpectU8(s, 0);
    s.PushBack(&j, 1);
    uint16_t k;
    FRF_TRY(ReadU16(s, k));
    s.Skip(20ull * k);
    s.Skip(21);
    FRF_TRY(ExpectU8(s, 11));
    FRF_TRY(ExpectU8(s, 29));
    FRF_TRY(ExpectExtendedLayoutName(s));
    return FRF_LAST_FRAME;
}

// Version 27 only. Byte c selects an optional counted part or a 232-byte part. Byte e then selects
// either a 7-byte skip or the layout record. Any other value of c or e is FRF_BAD_FORMAT.
int ReadVersion27PreambleTail(FrfStream& s) {
    uint8_t c;
    FRF_TRY(ReadU8(s, c));
    if (c == 1)
        FRF_TRY(SkipCountedBytes(s));
    else if (c == 4)
        s.Skip(232);
    else if (c != 0)
        return FRF_BAD_FORMAT;

    uint8_t e;
    FRF_TRY(ReadU8(s, e));
    if (e == 0)
        s.Skip(7);
    else if (e == 2)
        FRF_TRY(ReadVersion27Layout(s));
    else
        return FRF_BAD_FORMAT;

    FRF_TRY(SkipCountedUnits(s));
    return IgnoreU8(s);
}

int ReadFrameEnd(FrfContext& context, int& step) {
    FrfStream& s = context.stream;
    const int version = context.info.version;
    // Version 6 frame ends have their own layout. Every other version reads single-byte sections
    // and a count of 8-byte records, and version 27 adds four words and the closing marker t.
    if (version == 6) return ReadVersion6FrameEnd(s, step);
    ++step;
    FRF_TRY(IgnoreU8(s));
    ++step;
    FRF_TRY(IgnoreU8(s));
    FRF_TRY(IgnoreU8(s));
    ++step;
    FRF_TRY(IgnoreU8(s));
    ++step;
    FRF_TRY(IgnoreU8(s));
    ++step;
    uint32_t count;
    FRF_TRY(ReadU32(s, count));
    s.Skip(8ull * count);
    if (version != 27) return FRF_OK;

    for (int i = 0; i < 4; ++i) FRF_TRY(IgnoreU32(s));
    uint8_t t;
    FRF_TRY(ReadU8(s, t));
    // A table cell's frame ends without the closing 1.
    switch (t) {
    case 7:
    case 9:
        FRF_TRY(SkipCountedBytes(s));
        [[fallthrough]];
    case 6:
    case 8:
        return context.inTableCell ? FRF_OK : ExpectU8(s, 1);
    case 0:
        return FRF_OK;
    default:
        return FRF_BAD_FORMAT;
    }
}

} // namespace

// Version 27 begins with a byte a: 2 brings 22 bytes, a count of 16-byte records and 2 more bytes,
// while 4 brings only 2 bytes. frameNumber is not used.
int ReadTextFramePreamble(FrfContext& context, int /*frameNumber*/, int& step) {
    FrfStream& s = context.stream;
    const int version = context.info.version;
    ++step;
    if (version == 27) {
        uint8_t a;
        FRF_TRY(ReadU8(s, a));
        if (a == 2) {
            s.Skip(22);
            uint32_t n;
            FRF_TRY(ReadU32(s, n));
            s.Skip(16ull * n);
            s.Skip(2);
        } else if (a == 4) {
            s.Skip(2);
        } else {
            return FRF_BAD_FORMAT;
        }
    }
    FRF_TRY(SkipCountedBytes(s));
    // The fixed part after the counted bytes is 40 bytes in version 27, 25 in version 6 and 27 in
    // the other versions.
    s.Skip(version == 27 ? 40 : version == 6 ? 25 : 27);

    ++step;
    uint32_t n;
    FRF_TRY(ReadU32(s, n));
    s.Skip(16ull * n);
    if (version != 27) {
        s.Skip(7);
        return FRF_OK;
    }
    return ReadVersion27PreambleTail(s);
}

int ReadTextFrameBody(FrfContext& context, int frameNumber, int& step) {
    FrfStream& s = context.stream;
    const int version = context.info.version;
    std::string text;
    ++step;
    if (version != 27) {
        FRF_TRY(ReadShortText(s, text, kLanguageField));
    }
    s.Skip(5);

    ++step;
    uint32_t languages;
    FRF_TRY(ReadU32(s, languages));
    for (uint32_t i = 0; i < languages; ++i) {
        uint8_t length;
        FRF_TRY(ReadU8(s, length));
        if (length != 0) FRF_TRY(ReadText(s, text, kLanguageField, length));
    }

    ++step;
    uint32_t fonts;
    FRF_TRY(ReadU32(s, fonts));
    for (uint32_t i = 0; i < fonts; ++i) FRF_TRY(ReadShortText(s, text, kLanguageField));

    ++step;
    // The count is a single byte, so a frame holds at most 255 blocks, numbered from 1.
    uint8_t blocks;
    FRF_TRY(ReadU8(s, blocks));
    for (int block = 1; block <= blocks; ++block) {
        // ReadTextBlock returns FRF_BLOCK_DONE on success rather than FRF_OK, so FrfFailed decides
        // here instead of FRF_TRY.
        int result = ReadTextBlock(context, frameNumber, block);
        if (FrfFailed(result)) return result;
    }

    FRF_TRY(ReadFrameEnd(context, step));
    return 1;
}

} // namespace engine
