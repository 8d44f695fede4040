/*
 * Writes and reads small little-endian TIFF files byte by byte. WriteBlankTiff works out every
 * offset first and then lays out, in order, the 8-byte header, the strip from WhiteGroup4Strip,
 * one directory, the two resolution fractions from ResolutionFraction, and the software name, so
 * the directory can point forward to its data. ReadTiffInfo walks the first directory and keeps
 * the size and resolution entries. For a resolution it calls ReadResolution, which seeks to the
 * fraction and back so the walk goes on at the next entry.
 */
#include "decoder/blank_tiff.h"

#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace decoder {
namespace {

// Lets every early return close the file; a null handle from a failed fopen is never passed here.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// TIFF's own type codes, written into each directory entry.
enum TiffType : std::uint16_t { kAscii = 2, kShort = 3, kLong = 4, kRational = 5 };

constexpr char kSoftware[] = "Lintava"; // eight bytes with the terminating zero
// Must match the number of PutEntry calls in WriteBlankTiff, because the directory's size and the
// offsets of the data after it are computed from it.
constexpr int kEntryCount = 16;
// The width and height are written as SHORT entries, so 65535 is the largest value they can hold.
constexpr int kMaxSide = 65535;

// Low byte first, as the "II" header promises; bits above 16 are dropped.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// One 12-byte directory entry. For a SHORT value, the little-endian Put32 puts the 16 bits in the
// first two bytes of the value field, where TIFF expects them.
void PutEntry(std::vector<std::uint8_t>& out, std::uint16_t tag, TiffType type, std::uint32_t count,
              std::uint32_t value) {
    Put16(out, tag);
    Put16(out, type);
    Put32(out, count);
    Put32(out, value);
}

std::uint32_t Get16(const std::uint8_t* bytes) {
    return bytes[0] | (bytes[1] << 8);
}

std::uint32_t Get32(const std::uint8_t* bytes) {
    return Get16(bytes) | (static_cast<std::uint32_t>(Get16(bytes + 2)) << 16);
}

// False on a short read, whether from end of file or from an error.
bool ReadBytes(std::FILE* file, std::uint8_t* bytes, std::size_t size) {
    return std::fread(bytes, 1, size, file) == size;
}

// Numerator over denominator as whole dots per inch; false when the fraction is
// unset (-1 or a zero denominator) or its quotient does not fit.
bool ReadResolution(std::FILE* file, std::uint32_t offset, bool& readFailed, int& resolution) {
    // The reader is in the middle of the directory; its position is restored so the next entry is
    // read from where it stopped.
    long back = std::ftell(file);
    std::uint8_t fraction[8];
    if (back < 0 || std::fseek(file, static_cast<long>(offset), SEEK_SET) != 0 ||
        !ReadBytes(file, fraction, sizeof fraction) || std::fseek(file, back, SEEK_SET) != 0) {
        readFailed = true;
        return false;
    }
    auto numerator = static_cast<std::int32_t>(Get32(fraction));
    auto denominator = static_cast<std::int32_t>(Get32(fraction + 4));
    if (numerator == -1 || denominator == 0) return false;
    // The one signed quotient that overflows.
    if (numerator == INT32_MIN && denominator == -1) return false;
    // Integer division truncates toward zero: 9600/32 gives 300, and 75/2 gives 37.
    resolution = numerator / denominator;
    return true;
}

} // namespace

// Height bits of V0 plus 24 bits of the two EOL codes, rounded up to whole bytes, is (height + 31)
// / 8; for example, 2000 rows give 2024 bits, which is 253 bytes.
std::vector<std::uint8_t> WhiteGroup4Strip(int height) {
    std::vector<std::uint8_t> strip(static_cast<std::size_t>(height + 31) / 8, 0);
    std::size_t bit = 0;
    auto put = [&](bool one) {
        // Bits fill each byte from its top bit down, matching FillOrder 1 in the directory.
        if (one) strip[bit / 8] |= static_cast<std::uint8_t>(0x80 >> (bit % 8));
        ++bit;
    };
    for (int row = 0; row < height; ++row) put(true); // V0
    for (int eol = 0; eol < 2; ++eol) {               // end of facsimile block: two EOL codes
        for (int zero = 0; zero < 11; ++zero) put(false);
        put(true);
    }
    return strip;
}

// The shifts keep the fraction exact, because the numerator starts as a multiple of 256: 300 dpi
// gives 76800/256, then 9600/32; 1200 dpi gives 4800/4; 100 dpi stays 25600/256.
void ResolutionFraction(int resolution, std::uint32_t& numerator, std::uint32_t& denominator) {
    numerator = 256u * static_cast<std::uint32_t>(resolution);
    denominator = 256;
    for (int i = 0; i < 2 && numerator >= 32768; ++i) {
        numerator >>= 3;
        denominator >>= 3;
    }
}

int WriteBlankTiff(int width, int height, int resolution, const std::string& path) {
    // Checked before opening, so a size out of range leaves no file behind.
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide) return 0;
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) return 0;

    const auto strip = WhiteGroup4Strip(height);
    const auto stripSize = static_cast<std::uint32_t>(strip.size());
    // TIFF wants the directory at an even offset. With 2000 rows, the strip is 253 bytes, the pad
    // is 1, and the directory starts at 262.
    const std::uint32_t pad = stripSize % 2;
    const std::uint32_t directory = 8 + stripSize + pad;
    // The 2-byte entry count, 16 entries of 12 bytes, and the 4-byte next-directory offset. With
    // the directory at 262, X is at 460, Y at 468, and the name at 476.
    const std::uint32_t xFraction = directory + 2 + kEntryCount * 12 + 4;
    const std::uint32_t yFraction = xFraction + 8;
    const std::uint32_t software = yFraction + 8;
    std::uint32_t numerator = 0, denominator = 0;
    ResolutionFraction(resolution, numerator, denominator);

    std::vector<std::uint8_t> out = {'I', 'I'};
    Put16(out, 42);
    Put32(out, directory);
    out.insert(out.end(), strip.begin(), strip.end());
    if (pad) out.push_back(0);
    Put16(out, kEntryCount);
    const auto w = static_cast<std::uint32_t>(width), h = static_cast<std::uint32_t>(height);
    // Entries go in ascending tag order, as TIFF requires.
    PutEntry(out, 256, kShort, 1, w);                       // ImageWidth
    PutEntry(out, 257, kShort, 1, h);                       // ImageLength
    PutEntry(out, 258, kShort, 1, 1);                       // BitsPerSample
    PutEntry(out, 259, kShort, 1, 4);                       // Compression: CCITT Group 4
    PutEntry(out, 262, kShort, 1, 0);                       // PhotometricInterpretation: white is zero
    PutEntry(out, 266, kShort, 1, 1);                       // FillOrder: most significant bit first
    // The strip starts right after the 8-byte header.
    PutEntry(out, 273, kLong, 1, 8);                        // StripOffsets
    PutEntry(out, 274, kShort, 1, 1);                       // Orientation: top left
    PutEntry(out, 277, kShort, 1, 1);                       // SamplesPerPixel
    PutEntry(out, 278, kShort, 1, h);                       // RowsPerStrip
    PutEntry(out, 279, kLong, 1, stripSize);                // StripByteCounts
    PutEntry(out, 282, kRational, 1, xFraction);            // XResolution
    PutEntry(out, 283, kRational, 1, yFraction);            // YResolution
    PutEntry(out, 284, kShort, 1, 1);                       // PlanarConfiguration: chunky
    PutEntry(out, 296, kShort, 1, 2);                       // ResolutionUnit: inch
    // The name is longer than four bytes, so the value field holds its offset, not the text.
    PutEntry(out, 305, kAscii, sizeof kSoftware, software); // Software
    Put32(out, 0);                                          // no further directory
    for (int axis = 0; axis < 2; ++axis) {
        Put32(out, numerator);
        Put32(out, denominator);
    }
    out.insert(out.end(), kSoftware, kSoftware + sizeof kSoftware);

    // A page image cut short (a full disk) would pass for a page: it goes, and
    // the caller learns of it. Only a regular file is removed, never a device.
    const bool written = std::fwrite(out.data(), 1, out.size(), file.get()) == out.size();
    // release() keeps the unique_ptr from closing the file a second time. A failing fclose can
    // mean buffered bytes never reached the disk.
    if (std::fclose(file.release()) == 0 && written) return 1;
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) std::remove(path.c_str());
    return 0;
}

int ReadTiffInfo(const std::string& path, int& width, int& height, int& xResolution, int& yResolution) {
    width = height = xResolution = yResolution = -1;
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) return 0;

    std::uint8_t header[8];
    if (!ReadBytes(file.get(), header, sizeof header) || header[0] != 'I' || header[1] != 'I' ||
        Get16(header + 2) != 42)
        return 0;
    std::uint8_t count[2];
    // A failed seek or a short read of the entry count gives 0, with every output still at -1.
    if (std::fseek(file.get(), static_cast<long>(Get32(header + 4)), SEEK_SET) != 0 ||
        !ReadBytes(file.get(), count, sizeof count))
        return 0;
    for (std::uint32_t i = 0, n = Get16(count); i < n; ++i) {
        std::uint8_t entry[12];
        if (!ReadBytes(file.get(), entry, sizeof entry)) return 0;
        const std::uint32_t tag = Get16(entry);
        const std::uint32_t value = Get32(entry + 8);
        bool readFailed = false;
        int resolution = 0;
        switch (tag) {
        case 256:
            width = static_cast<int>(value);
            break;
        case 257:
            height = static_cast<int>(value);
            break;
        case 282:
        case 283:
            // A fraction that is unset or cannot be divided leaves that output at -1 and the walk
            // goes on; only a failed read or seek ends it with 0.
            if (ReadResolution(file.get(), value, readFailed, resolution))
                (tag == 282 ? xResolution : yResolution) = resolution;
            if (readFailed) return 0;
            break;
        default:
            break;
        }
    }
    // A directory without size or resolution tags still returns 1, with those outputs at -1.
    return 1;
}

} // namespace decoder
