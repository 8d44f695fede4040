/*
 * Reads past a picture frame, whose layout depends on the file's version. Versions 6 and 10 take a
 * short preamble and a block of 16-byte records. Other versions go through ReadPictureItems, which
 * writes each item's four values to the picture-information dump; version 27 adds a closing
 * section. Unchecked skips that run past the end leave the stream at its end, so the next checked
 * read fails.
 */
#include "engine/frf_picture_frame.h"

#include "engine/frf_fields.h"
#include "engine/frf_text_block.h"

namespace engine {
namespace {

// Version 27 closing section: d = 0 then e = 0 ends it, and e = 2 needs a byte of 4 or 2 and then
// a counted run. d = 1 gives a length h of bytes to skip (h = 0 needs one zero byte instead),
// followed by the markers 2, 3, 0 and a counted run.
int ReadVersion27PictureEnd(FrfStream& s) {
    uint8_t d, e, h;
    FRF_TRY(ReadU8(s, d));
    if (d == 0) {
        FRF_TRY(ReadU8(s, e));
        if (e == 0) return FRF_OK;
        if (e != 2) return FRF_BAD_FORMAT;
        FRF_TRY(ExpectU8In(s, {4, 2}));
        return SkipCountedUnits(s);
    }
    if (d != 1) return FRF_BAD_FORMAT;
    FRF_TRY(ReadU8(s, h));
    if (h == 0) return ExpectU8(s, 0);
    s.Skip(h);
    FRF_TRY(ExpectU8(s, 2));
    FRF_TRY(ExpectU8(s, 3));
    FRF_TRY(ExpectU8(s, 0));
    return SkipCountedUnits(s);
}

// Versions 15 and 27: the picture's items, each written to the dump.
int ReadPictureItems(FrfContext& context) {
    FrfStream& s = context.stream;
    const int version = context.info.version;
    uint8_t b;
    FRF_TRY(ReadU8(s, b));
    if (b != 0) s.Skip(b);
    // Only b = 2 passes, and those two bytes are skipped before the check.
    if (b != 2) return FRF_BAD_FORMAT;
    FRF_TRY(IgnoreU32(s));
    uint16_t x;
    FRF_TRY(ReadU16(s, x));
    if (x == 0xFFFF) {
        uint32_t y;
        FRF_TRY(ReadU32(s, y));
        if (y == 0xFFFFFFFFu) FRF_TRY(IgnoreU32(s));
    }
    s.Skip(6);
    uint32_t n;
    FRF_TRY(ReadU32(s, n));
    s.Skip(16ull * n);
    FRF_TRY(SkipCountedBytes(s));
    FRF_TRY(IgnoreU8(s));
    s.Skip(26);
    if (version == 27) s.Skip(16);
    uint32_t items;
    FRF_TRY(ReadU32(s, items));
    WritePictureNote(context, "\nPicture Frame v.15: items = %d, file = \"%s\"", static_cast<int>(items),
                     context.workPath.c_str());
    for (uint32_t i = 0; i < items; ++i) {
        uint32_t v[4];
        for (uint32_t& value : v) FRF_TRY(ReadU32(s, value));
        WritePictureNote(context, "\n    %d %d %d %d", static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]),
                         static_cast<int32_t>(v[2]), static_cast<int32_t>(v[3]));
    }
    return version == 27 ? ReadVersion27PictureEnd(s) : FRF_OK;
}

} // namespace

int ReadPictureFrame(FrfContext& context, int /*frameNumber*/, int& step) {
    FrfStream& s = context.stream;
    const int version = context.info.version;
    const bool early = version == 6 || version == 10;
    if (early) {
        ++step;
        FRF_TRY(SkipCountedBytes(s));
        FRF_TRY(ExpectU8(s, 0));
        s.Skip(version == 10 ? 27 : 25);
    }
    ++step;
    if (early) {
        uint32_t n;
        FRF_TRY(ReadU32(s, n));
        s.Skip(16ull * n);
        WritePictureNote(context, "\nPicture Frame v.10");
    } else {
        FRF_TRY(ReadPictureItems(context));
    }
    s.Skip(4);
    return 1;
}

} // namespace engine
