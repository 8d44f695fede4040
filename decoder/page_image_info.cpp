/*
 * Reads the width, height and resolution of a written page image from its first 64 KiB, picking a
 * parser by the leading bytes; TIFF goes to ReadTiffInfo with the path, and every other format is
 * parsed from the buffer. Each parser fills the values or returns false, and the caller also
 * requires a positive width and height.
 */
#include "decoder/page_image_info.h"

#include "decoder/blank_tiff.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace decoder {
namespace {

// Every header we read lies within the file's first bytes.
constexpr std::size_t kHeadBytes = 1 << 16;

using Bytes = std::vector<std::uint8_t>;

std::uint32_t Big16(const Bytes& b, std::size_t at) {
    return b[at] << 8 | b[at + 1];
}
std::uint32_t Little16(const Bytes& b, std::size_t at) {
    return b[at] | b[at + 1] << 8;
}
// Joins two little-endian halves and casts to signed, so a BMP height stored negative (rows top
// down) stays negative until the caller's abs.
std::int32_t Little32(const Bytes& b, std::size_t at) {
    return static_cast<std::int32_t>(Little16(b, at) | Little16(b, at + 2) << 16);
}

// Walks the segments after the two-byte start marker: each begins with 0xFF, a marker and a
// big-endian length that counts itself, so the next one lies 2 + length further on; a byte other
// than 0xFF where a segment should begin ends the walk with false.
bool ReadJpeg(const Bytes& b, int& width, int& height, int& resolution) {
    resolution = -1;
    for (std::size_t at = 2; at + 9 <= b.size();) {
        if (b[at] != 0xFF) return false;
        const std::uint8_t marker = b[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        const std::uint32_t length = Big16(b, at + 2);
        if (marker == 0xE0 && at + 16 <= b.size() && std::memcmp(&b[at + 4], "JFIF", 5) == 0) {
            const std::uint32_t density = Big16(b, at + 12);
            // Density unit 1 is dots per inch; unit 2 is dots per centimetre, so 118 becomes 300;
            // unit 0 leaves -1.
            if (b[at + 11] == 1) resolution = static_cast<int>(density);
            if (b[at + 11] == 2) resolution = static_cast<int>(std::lround(density * 2.54));
        }
        // Start of frame: every 0xC0..0xCF but the tables and the arithmetic-coding conditioning.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            height = static_cast<int>(Big16(b, at + 5));
            width = static_cast<int>(Big16(b, at + 7));
            return true;
        }
        at += 2 + length;
    }
    return false;
}

bool ReadNetpbm(const Bytes& b, int& width, int& height, int& resolution) {
    std::string text(b.begin(), b.begin() + static_cast<long>(std::min<std::size_t>(b.size(), 1024)));
    // Skips the two magic characters; lines starting with # are passed over before each of the two
    // numbers.
    std::istringstream in(text.substr(2));
    int values[2] = {0, 0};
    for (int& value : values) {
        while (in >> std::ws && in.peek() == '#') in.ignore(1024, '\n');
        if (!(in >> value)) return false;
    }
    width = values[0];
    height = values[1];
    resolution = -1;
    return true;
}

bool ReadPostScript(const Bytes& b, int& width, int& height, int& resolution) {
    std::istringstream in(std::string(b.begin(), b.end()));
    double pointsWide = 0, pointsHigh = 0;
    for (std::string line; std::getline(in, line);) {
        int bits = 0, w = 0, h = 0, y = 0;
        // The bounding box, in points, must come before the image line, or pointsWide stays 0 and
        // the file is rejected.
        std::sscanf(line.c_str(), "%%%%HiResBoundingBox: 0 0 %lf %lf", &pointsWide, &pointsHigh);
        if (std::sscanf(line.c_str(), "%d %d %d [%d 0 0 -%d 0 %d]", &width, &height, &bits, &w, &h, &y) ==
            6) {
            if (pointsWide <= 0 || width < 1) return false;
            // Pixels across over points across, times 72: 2550 pixels over 612 points gives 300.
            resolution = static_cast<int>(std::lround(width * 72.0 / pointsWide));
            return true;
        }
    }
    return false;
}

bool ReadPict(const Bytes& b, int& width, int& height, int& resolution) {
    // After the 512-byte application header: the size, the frame, the version
    // opcode, and in an extended version 2 header the resolution (16.16).
    if (b.size() < 540 || Big16(b, 522) != 0x0011 || Big16(b, 524) != 0x02FF) return false;
    // Height and width are the frame's bottom minus top and right minus left.
    height = static_cast<int>(Big16(b, 518)) - static_cast<int>(Big16(b, 514));
    width = static_cast<int>(Big16(b, 520)) - static_cast<int>(Big16(b, 516));
    // The whole part of the 16.16 resolution, read only from an extended version 2 header;
    // otherwise -1.
    resolution = Big16(b, 526) == 0x0C00 && Big16(b, 528) == 0xFFFE ? static_cast<int>(Big16(b, 532)) : -1;
    return true;
}

} // namespace

bool ReadPageImageSize(const std::string& path, int& width, int& height, int& resolution) {
    width = height = resolution = -1;
    std::ifstream file(path, std::ios::binary);
    Bytes b(kHeadBytes);
    file.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()));
    b.resize(static_cast<std::size_t>(file.gcount()));
    // A missing or unreadable file reads 0 bytes and ends here.
    if (b.size() < 8) return false;
    bool read = false;
    if (b[0] == 'I' && b[1] == 'I') {
        int yResolution = -1;
        // Only little-endian TIFF is recognised, and it counts only with a horizontal resolution;
        // the vertical one is discarded.
        read = ReadTiffInfo(path, width, height, resolution, yResolution) == 1 && resolution != -1;
    } else if (b[0] == 0xFF && b[1] == 0xD8) {
        read = ReadJpeg(b, width, height, resolution);
    } else if (b[0] == 'B' && b[1] == 'M' && b.size() >= 54) {
        width = Little32(b, 18);
        height = std::abs(Little32(b, 22));
        // Pixels per metre at offset 38 become dots per inch: 11811 gives 300.
        resolution = static_cast<int>(std::lround(Little32(b, 38) * 0.0254));
        read = true;
    } else if (b[0] == 'P' && b[1] >= '1' && b[1] <= '6') {
        read = ReadNetpbm(b, width, height, resolution);
    } else if (std::memcmp(b.data(), "%!PS", 4) == 0) {
        read = ReadPostScript(b, width, height, resolution);
    } else {
        // Anything unrecognised is tried as PICT, whose version checks reject other data.
        read = ReadPict(b, width, height, resolution);
    }
    return read && width > 0 && height > 0;
}

} // namespace decoder
