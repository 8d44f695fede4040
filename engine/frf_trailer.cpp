/*
 * Reads the work-file trailer in order: the end-of-frames records, the later-version block, the
 * version-27 layout marker and the fixed end marker, advancing step at each section.
 */
#include "engine/frf_trailer.h"

#include "engine/frf_fields.h"

namespace engine {
namespace {

int ReadEndOfFrames(FrfStream& s, int version) {
    FRF_TRY(ExpectU8(s, 0));
    uint32_t count;
    // Version 6 stores the record count in one byte; the other versions read it through ReadCount.
    if (version == 6) {
        uint8_t small;
        FRF_TRY(ReadU8(s, small));
        count = small;
    } else {
        FRF_TRY(ReadCount(s, count));
    }
    if (version == 6 || version == 10) {
        s.Skip(20ull * count);
        return FRF_OK;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t record[20];
        if (!s.Read(record, sizeof record)) return FRF_READ_FAILED;
        // In these versions a record whose last byte is 255 is followed by 4 extra bytes.
        if (record[19] == 255) FRF_TRY(IgnoreU32(s));
    }
    return FRF_OK;
}

int ReadLaterVersionBlock(FrfStream& s) {
    s.Skip(16);
    FRF_TRY(IgnoreU8(s));
    uint8_t x;
    FRF_TRY(ReadU8(s, x));
    // A 255 flag brings a word, and an all-ones word brings one more.
    if (x == 255) {
        uint32_t y;
        FRF_TRY(ReadU32(s, y));
        if (y == 0xFFFFFFFFu) FRF_TRY(IgnoreU32(s));
    }
    return FRF_OK;
}

} // namespace

int ReadFrfTrailer(FrfContext& context, int& step) {
    FrfStream& s = context.stream;
    const int version = context.info.version;

    ++step;
    FRF_TRY(ReadEndOfFrames(s, version));

    if (version == 15 || version == 27) {
        ++step;
        FRF_TRY(ReadLaterVersionBlock(s));
    }
    if (version == 27) {
        uint8_t c;
        FRF_TRY(ReadU8(s, c));
        if (c != 0) {
            // Only markers 5, 11 and 13 are accepted, and each must be followed by 29 and the
            // extended layout name.
            if (c != 5 && c != 11 && c != 13) return FRF_BAD_FORMAT;
            FRF_TRY(ExpectU8(s, 29));
            // The extended layout ends the file for this reader; the end marker is not read.
            return ExpectExtendedLayoutName(s);
        }
        FRF_TRY(ExpectU8(s, 0));
    }

    ++step;
    FRF_TRY(ExpectU32(s, 0xB80875BCu));
    std::string magic;
    if (!s.ReadByteString(magic, 4)) return FRF_READ_FAILED;
    if (magic != "FR5S") return FRF_BAD_FORMAT;
    return FRF_OK;
}

} // namespace engine
