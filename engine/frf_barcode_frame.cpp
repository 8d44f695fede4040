/*
 * Reads a barcode frame only to move past it, and nothing read here reaches the script writer.
 * ReadBarcodeFrame skips a preamble whose layout depends on the version and a table of 16-byte
 * entries, checks fixed marks, and reads the language and font names into a scratch string.
 * Versions 15 and 27 then read a text block as unlisted, while 6 and 10 read 191-byte records and
 * an end that depends on the version. The step counter rises field by field, so a failure can be
 * located, and success returns 1.
 */
#include "engine/frf_barcode_frame.h"

#include "engine/frf_fields.h"
#include "engine/frf_text_block.h"

namespace engine {
namespace {

constexpr std::size_t kNameField = 100;

// A count of 3 reads one name and then drops into the 2 case, so 3 languages mean two names read,
// 2 mean one, and any other value none. Fonts work the same way with 2 and 1.
int ReadLanguagesAndFonts(FrfStream& s, int& step) {
    std::string text;
    s.Skip(5);
    ++step;
    uint8_t languages;
    FRF_TRY(ReadU8(s, languages));
    FRF_TRY(ExpectU32(s, 0));
    ++step;
    if (languages == 3) {
        FRF_TRY(ReadShortText(s, text, kNameField));
        languages = 2;
    }
    ++step;
    if (languages == 2) FRF_TRY(ReadShortText(s, text, kNameField));
    ++step;
    uint32_t fonts;
    FRF_TRY(ReadU32(s, fonts));
    if (fonts == 2) {
        FRF_TRY(ReadShortText(s, text, kNameField));
        fonts = 1;
    }
    ++step;
    if (fonts == 1) FRF_TRY(ReadShortText(s, text, kNameField));
    ++step;
    return FRF_OK;
}

// Versions 15 and 27: the barcode's text and a block read without output.
int ReadBarcodeBlock(FrfContext& context, int& step) {
    FrfStream& s = context.stream;
    s.Skip(41);
    uint8_t k;
    // k is both the number of 2-byte units skipped and the character total that the block's
    // sections must add up to.
    FRF_TRY(ReadU8(s, k));
    s.Skip(2u * k);
    FRF_TRY(ReadBlockUnknown1(context, k, step));
    FRF_TRY(ReadBlockCharBoxes(context, kUnlistedBlock, k, step));
    FRF_TRY(ReadBlockMaskArray(context, k, step));
    FRF_TRY(ReadBlockLayout(context, kUnlistedBlock, k, step));
    s.Skip(9);
    return FRF_OK;
}

int ReadBarcodeFrameEnd(FrfStream& s, int version, int& step) {
    if (version == 10) {
        ++step;
        FRF_TRY(ExpectU8(s, 255));
        ++step;
        FRF_TRY(ExpectU32(s, 0xFFFF));
        uint32_t count;
        FRF_TRY(ReadU32(s, count));
        s.Skip(8ull * count);
    } else if (version == 6) {
        return ReadVersion6FrameEnd(s, step);
    }
    return FRF_OK;
}

} // namespace

int ReadBarcodeFrame(FrfContext& context, int /*frameNumber*/, int& step) {
    FrfStream& s = context.stream;
    const int version = context.info.version;
    ++step;
    FRF_TRY(SkipCountedBytes(s));
    switch (version) {
    case 10:
    case 6:
        FRF_TRY(ExpectU8(s, 0));
        s.Skip(version == 10 ? 27 : 25);
        break;
    default:
        s.Skip(version == 15 ? 24 : 40);
        FRF_TRY(ExpectU32(s, 0xFFFFFFFFu));
        break;
    }

    ++step;
    uint32_t n;
    FRF_TRY(ReadU32(s, n));
    s.Skip(16ull * n);
    if (version == 27) {
        FRF_TRY(ExpectU8(s, 0));
        FRF_TRY(ExpectU8(s, 2));
        FRF_TRY(ExpectU8(s, 4));
        FRF_TRY(SkipCountedUnits(s));
    } else {
        s.Skip(6);
    }

    FRF_TRY(ReadLanguagesAndFonts(s, step));
    if (version == 15 || version == 27) {
        FRF_TRY(ReadBarcodeBlock(context, step));
        return 1;
    }
    uint8_t records;
    FRF_TRY(ReadU8(s, records));
    ++step;
    for (int i = 0; i < records; ++i) {
        FRF_TRY(ExpectU32(s, 1));
        s.Skip(191);
    }
    FRF_TRY(ReadBarcodeFrameEnd(s, version, step));
    return 1;
}

} // namespace engine
