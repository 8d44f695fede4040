/*
 * Reads and checks a work file's header in order: the magic "FR5S", the version, the name list,
 * the flag and image sections, and fixed data holding the page size and resolution, then the frame
 * directory. It counts the optional parts that carried content so that pages saved before
 * recognition are rejected. It may print the image path to stdout, and it begins the writer's page
 * once the size is known.
 */
#include "engine/frf_header.h"

#include "engine/checked_output.h"
#include "engine/frf_fields.h"
#include "engine/script_writer.h"

#include <cstdio>

namespace engine {
namespace {

// Byte capacities of the scratch fields, and a name or image path that does not fit fails the
// read.
constexpr std::size_t kNameField = 260;
constexpr std::size_t kImageNameField = 2600;

bool IsKnownVersion(uint8_t version) {
    return version == 6 || version == 10 || version == 15 || version == 27;
}

// -pn1 prints the whole image path, -pn2 only its file name.
void PrintImageName(const FrfContext& context, const std::string& path) {
    const ImageNames names = context.options.imageNames;
    if (names == ImageNames::kNone || context.options.output == nullptr) return;
    std::string shown = names == ImageNames::kFileNameOnly ? ImageFileNameOnly(path) : path;
    context.options.output->Write(stdout, shown + '\n');
    context.options.output->Flush(stdout);
}

// content rises once when the list is not empty. At most four names are stored, and a count above
// 4 still reads the first four before failing as a bad format.
int ReadNameList(FrfContext& context, int& step, int& content) {
    FrfStream& s = context.stream;
    uint8_t count;
    FRF_TRY(ReadU8(s, count));
    if (count >= 1) ++content;
    for (int i = 0; i < count && i < 4; ++i) {
        ++step;
        FRF_TRY(ReadShortText(s, context.info.names[i], kNameField));
        // A version-27 header with exactly three names keeps the image path second; it is
        // printed at once, so a file cut inside the third name still shows it.
        if (context.info.version == 27 && count == 3 && i == 1)
            PrintImageName(context, context.info.names[i]);
    }
    if (count > 4) return FRF_BAD_FORMAT;
    return FRF_OK;
}

// Version 6 holds: u16 0, a u16, two optional pairs of a byte and a u32, two zero bytes, an
// optional text of the given length, and a final zero byte.
int ReadFlagSectionVersion6(FrfStream& s) {
    FRF_TRY(ExpectU16(s, 0));
    FRF_TRY(IgnoreU16(s));
    for (int pair = 0; pair < 2; ++pair) {
        uint8_t present;
        FRF_TRY(ReadU8(s, present));
        if (present != 0) {
            FRF_TRY(IgnoreU8(s));
            FRF_TRY(IgnoreU32(s));
        }
    }
    FRF_TRY(ExpectZeros(s, 2));
    uint8_t length;
    FRF_TRY(ReadU8(s, length));
    if (length != 0) {
        std::string text;
        FRF_TRY(ReadText(s, text, kNameField, length));
    }
    return ExpectU8(s, 0);
}

// Version 27 block selected by the flag byte e.
int ReadVersion27Extra(FrfStream& s, uint8_t e) {
    uint8_t g, h;
    switch (e) {
    case 3:
        FRF_TRY(ExpectZeros(s, 3));
        FRF_TRY(ReadU8(s, g));
        // The comma operator skips and then returns FRF_OK.
        if (g == 2) return s.Skip(31), FRF_OK;
        if (g == 0) return s.Skip(17), FRF_OK;
        return FRF_BAD_FORMAT;
    case 2:
        FRF_TRY(ExpectZeros(s, 3));
        FRF_TRY(ReadU8(s, g));
        if (g == 2) {
            FRF_TRY(ReadU8(s, h));
            if (h == 0) {
                s.Skip(17);
            } else {
                s.Skip(2u * h);
                s.Skip(14);
                s.Skip(9);
            }
            return FRF_OK;
        }
        if (g == 0) {
            FRF_TRY(ReadU8(s, h));
            if (h == 3) return s.Skip(9), FRF_OK;
            if (h == 1) return s.Skip(15), FRF_OK;
        }
        return FRF_BAD_FORMAT;
    case 1:
        FRF_TRY(ExpectU32(s, 0));
        FRF_TRY(ReadU8(s, g));
        if (g == 0 || g == 3) return s.Skip(2), FRF_OK;
        if (g == 1) return s.Skip(8), FRF_OK;
        return FRF_BAD_FORMAT;
    default:
        return FRF_BAD_FORMAT;
    }
}

// Each flag byte that announces content adds to content. A non-zero d is accepted only when
// unrecognized sections may be ignored. Before version 27, a non-zero e is the image path's
// length, and 255 means a u32 length follows.
int ReadFlagSection(FrfContext& context, int& content) {
    FrfStream& s = context.stream;
    const int version = context.info.version;
    if (version == 6) return ReadFlagSectionVersion6(s);

    FRF_TRY(ExpectU16(s, 0));
    FRF_TRY(IgnoreU16(s));
    uint8_t a, b, c;
    FRF_TRY(ReadU8(s, a));
    FRF_TRY(ReadU8(s, b));
    FRF_TRY(ReadU8(s, c));
    // Version 10 marks its optional 9 bytes with a = 2, later versions with a = 1.
    if (a != 0) {
        ++content;
        if (a == (version == 10 ? 2 : 1)) s.Skip(9);
    }
    if (b != 0) {
        s.Skip(9);
        ++content;
    }
    // Version 10 follows c with 9 bytes only for the values 2 and 3, and later versions for any
    // non-zero c.
    if (version == 10 ? (c == 2 || c == 3) : c != 0) s.Skip(9);

    uint8_t d;
    FRF_TRY(ReadU8(s, d));
    if (d != 0) {
        if (!context.options.ignoreUnrecognized) return FRF_BAD_FORMAT;
        s.Skip(2u * d);
        ++content;
    }

    uint8_t e;
    FRF_TRY(ReadU8(s, e));
    if (e != 0) {
        if (version == 27) {
            FRF_TRY(ReadVersion27Extra(s, e));
        } else {
            uint32_t length = e;
            if (e == 255) FRF_TRY(ReadU32(s, length));
            std::size_t written = s.ReadWideText(context.info.imageFileName, kImageNameField, length);
            if (written == 0) return FRF_READ_FAILED;
            // A ReadWideText result of 0 is a read failure and 1 a bad format, and only larger
            // results count as an image path.
            if (written == 1) return FRF_BAD_FORMAT;
            ++content;
        }
    }

    uint8_t f;
    FRF_TRY(ReadU8(s, f));
    if (version != 10) {
        if (f != 0) s.Skip(2u * f);
        FRF_TRY(IgnoreU16(s));
    }
    return FRF_OK;
}

// Version 27 keeps no image path here, since its path comes from the name list. Earlier versions
// read a path with a u8 length, print it and count it as content.
int ReadImageSection(FrfContext& context, int& content) {
    FrfStream& s = context.stream;
    if (context.info.version == 27) {
        FRF_TRY(ExpectU8(s, 1));
        FRF_TRY(ExpectU8In(s, {1, 2, 3}));
        uint8_t g, h;
        FRF_TRY(ReadU8(s, g));
        if (g == 255) s.Skip(4);
        s.Skip(4);
        FRF_TRY(ReadU8(s, h));
        if (h != 0) s.Skip(9);
        return ExpectU8(s, 0);
    }
    uint8_t length;
    FRF_TRY(ReadU8(s, length));
    if (length != 0) {
        std::size_t written = s.ReadWideText(context.info.imageFileName, kImageNameField, length);
        if (written == 0) return FRF_READ_FAILED;
        if (written == 1) return FRF_BAD_FORMAT;
        PrintImageName(context, context.info.imageFileName);
        ++content;
    }
    return FRF_OK;
}

int32_t Int32At(const uint8_t* bytes) {
    uint32_t v = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                 (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    return static_cast<int32_t>(v);
}

// Scale is set only when both parts are non-zero. The page source is the second name for version
// 27 and the header's image path otherwise.
void StartPage(FrfContext& context) {
    const FrfPageOptions& options = context.options;
    ScriptWriter* writer = context.writer;
    if (options.scaleNumerator != 0 && options.scaleDenominator != 0 && writer != nullptr)
        writer->SetScale(options.scaleNumerator, options.scaleDenominator);
    if (writer != nullptr) {
        // The page image, for the writers that name it (hOCR, ALTO).
        const FrfFileInfo& info = context.info;
        writer->SetPageSource(info.version == 27 ? info.names[1] : info.imageFileName);
        writer->BeginPage(options.pageNumber, context.info.width, context.info.height);
    }
}

int ReadFrameDirectory(FrfContext& context) {
    FrfStream& s = context.stream;
    FrfFileInfo& info = context.info;
    FRF_TRY(ReadCount(s, info.frameCount));
    if (info.frameCount == 0) return FRF_OK;
    // A count beyond the file's end is a truncated file, not an allocation.
    if (info.frameCount > static_cast<uint64_t>(s.Remaining())) {
        s.Skip(info.frameCount);
        return FRF_READ_FAILED;
    }
    info.frameTypes.assign(info.frameCount, 0);
    return s.Read(info.frameTypes.data(), info.frameTypes.size()) ? FRF_OK : FRF_READ_FAILED;
}

} // namespace

std::string ImageFileNameOnly(const std::string& path) {
    std::size_t cut = path.rfind('\\');
    if (cut == std::string::npos) cut = path.rfind('/');
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

int ReadFrfHeader(FrfContext& context, int& step) {
    FrfStream& s = context.stream;
    FrfFileInfo& info = context.info;
    // The info is reset first, so no field of a previous file survives a failed read.
    info = FrfFileInfo{};
    int content = 0;

    ++step;
    std::string magic;
    if (!s.ReadByteString(magic, 4)) return FRF_READ_FAILED;
    if (magic != "FR5S") return FRF_BAD_FORMAT;
    ++step;

    uint8_t version;
    FRF_TRY(ReadU8(s, version));
    info.version = version;
    if (!IsKnownVersion(version)) {
        context.Report("\nUNKNOW VERSION for file %s", context.workPath.c_str());
        return FRF_BAD_FORMAT;
    }

    FRF_TRY(ReadNameList(context, step, content));

    ++step;
    FRF_TRY(ReadFlagSection(context, content));

    ++step;
    FRF_TRY(ReadImageSection(context, content));

    // A page saved before recognition carries at most its name and a few bytes.
    if (content <= 1 && s.Remaining() <= 30) {
        if (!context.options.ignoreUnrecognized)
            context.Report("\nEmpty file, not processed by FineReader, \"%s\" ", context.workPath.c_str());
        return FRF_BAD_FORMAT;
    }

    ++step;
    uint8_t data1[10];
    if (!s.Read(data1, sizeof data1)) return FRF_READ_FAILED;
    // The tenth byte t may be 1 only in version 27, where one more byte follows. In version 6 a
    // non-zero t counts 2-byte units followed by 40 bytes, and otherwise 17 bytes follow.
    const uint8_t t = data1[9];
    if (t == 1) {
        if (info.version != 27) return FRF_BAD_FORMAT;
        s.Skip(1);
    }

    ++step;
    if (info.version == 6 && t != 0) {
        s.Skip(2u * t);
        s.Skip(40);
    } else {
        s.Skip(17);
    }

    ++step;
    uint8_t data2[22];
    if (!s.Read(data2, sizeof data2)) return FRF_READ_FAILED;
    // Width, height and resolution sit at offsets 10, 14 and 18 of the 22-byte record. Width and
    // height may not be 0, and resolution must lie between 1 and 1400.
    info.width = Int32At(data2 + 10);
    info.height = Int32At(data2 + 14);
    info.resolution = Int32At(data2 + 18);
    if (info.width == 0 || info.height == 0 || info.resolution < 1 || info.resolution > 1400)
        return FRF_BAD_FORMAT;

    // The writer's page begins here, before the frame directory is read, so a later failure leaves
    // a begun page for the caller to end or abort.
    StartPage(context);

    ++step;
    if (info.version != 6) FRF_TRY(IgnoreU32(s));
    ++step;
    FRF_TRY(ExpectU8(s, 1));
    ++step;
    FRF_TRY(ReadFrameDirectory(context));
    return FRF_OK;
}

} // namespace engine
