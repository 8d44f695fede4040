#include "byte_output.h"
#include "image_writers.h"

#include <vector>

namespace djvudecode {
namespace {

// QuickDraw opcodes and pixel-map values used here.
enum : std::uint32_t {
    kOpClipRegion = 0x0001,
    kOpVersion = 0x0011,
    kOpDefaultHighlight = 0x001E,
    kOpPackBitsRect = 0x0098,
    kOpDirectBitsRect = 0x009A,
    kOpEnd = 0x00FF,
    kOpHeader = 0x0C00,
    kPixMapFlag = 0x8000,
};

void PutRect(std::string& out, const Raster& raster) {
    PutBig16(out, 0);
    PutBig16(out, 0);
    PutBig16(out, static_cast<std::uint32_t>(raster.height));
    PutBig16(out, static_cast<std::uint32_t>(raster.width));
}

// PackBits: runs of equal bytes as (1 - n, byte), other bytes as (n - 1, bytes).
void PackBits(const std::uint8_t* data, std::size_t size, std::string& out) {
    std::size_t i = 0;
    while (i < size) {
        std::size_t run = 1;
        while (i + run < size && run < 128 && data[i + run] == data[i]) ++run;
        if (run >= 2) {
            out += static_cast<char>(257 - run);
            out += static_cast<char>(data[i]);
            i += run;
            continue;
        }
        std::size_t start = i;
        while (i < size && i - start < 128 && !(i + 1 < size && data[i] == data[i + 1])) ++i;
        out += static_cast<char>(i - start - 1);
        out.append(reinterpret_cast<const char*>(data + start), i - start);
    }
}

// One row: as it is when shorter than 8 bytes, else packed behind its packed length.
void PutRow(std::string& out, const std::vector<std::uint8_t>& row, std::uint32_t rowBytes) {
    if (rowBytes < 8) {
        out.append(reinterpret_cast<const char*>(row.data()), row.size());
        return;
    }
    std::string packed;
    PackBits(row.data(), row.size(), packed);
    if (rowBytes > 250)
        PutBig16(out, static_cast<std::uint32_t>(packed.size()));
    else
        out += static_cast<char>(packed.size());
    out += packed;
}

void PutPixMap(std::string& out, const Raster& raster, std::uint32_t rowBytes, bool direct) {
    const std::uint32_t resolution = static_cast<std::uint32_t>(raster.dpi) << 16; // Fixed 16.16
    PutBig16(out, rowBytes | kPixMapFlag);
    PutRect(out, raster);
    PutBig16(out, 0);              // version
    PutBig16(out, direct ? 4 : 0); // packing: by component, or default PackBits
    PutBig32(out, 0);              // packed size
    PutBig32(out, resolution);
    PutBig32(out, resolution);
    PutBig16(out, direct ? 16 : 0); // pixel type: direct RGB or indexed
    PutBig16(out, direct ? 32 : 8); // bits per pixel
    PutBig16(out, direct ? 3 : 1);  // components
    PutBig16(out, 8);               // bits per component
    PutBig32(out, 0);               // plane offset
    PutBig32(out, 0);               // colour table handle
    PutBig32(out, 0);               // reserved
}

} // namespace

int PictMaxWidth(const Raster& raster) {
    return raster.kind == PixelKind::Rgb ? 0x3FFF / 4 : 0x3FFE;
}

std::string EncodePict(const Raster& raster) {
    std::string out(512, '\0'); // the application header QuickDraw leaves unused
    PutBig16(out, 0);           // size, patched below
    PutRect(out, raster);
    PutBig16(out, kOpVersion);
    PutBig16(out, 0x02FF);
    PutBig16(out, kOpHeader);
    PutBig16(out, 0xFFFE); // extended version 2 header
    PutBig16(out, 0);
    PutBig32(out, static_cast<std::uint32_t>(raster.dpi) << 16);
    PutBig32(out, static_cast<std::uint32_t>(raster.dpi) << 16);
    PutRect(out, raster);
    PutBig32(out, 0);
    PutBig16(out, kOpDefaultHighlight);
    PutBig16(out, kOpClipRegion);
    PutBig16(out, 10);
    PutRect(out, raster);

    const bool direct = raster.kind == PixelKind::Rgb;
    const auto width = static_cast<std::uint32_t>(raster.width);
    if (direct) {
        const std::uint32_t rowBytes = width * 4;
        PutBig16(out, kOpDirectBitsRect);
        PutBig32(out, 0xFF); // base address, unused
        PutPixMap(out, raster, rowBytes, true);
        PutRect(out, raster); // source
        PutRect(out, raster); // destination
        PutBig16(out, 0);     // copy mode
        std::vector<std::uint8_t> row(width * 3);
        for (int y = 0; y < raster.height; ++y) {
            const std::uint8_t* in = raster.Row(y);
            for (std::uint32_t x = 0; x < width; ++x)
                for (std::uint32_t c = 0; c < 3; ++c) row[c * width + x] = in[3 * x + c];
            PutRow(out, row, rowBytes);
        }
    } else {
        const std::uint32_t rowBytes = (width + 1) & ~1u;
        PutBig16(out, kOpPackBitsRect);
        PutPixMap(out, raster, rowBytes, false);
        PutBig32(out, 0);   // colour table seed
        PutBig16(out, 0);   // flags
        PutBig16(out, 255); // entries - 1: gray levels 0..255
        for (std::uint32_t level = 0; level < 256; ++level) {
            PutBig16(out, level);
            for (int c = 0; c < 3; ++c) PutBig16(out, level * 257);
        }
        PutRect(out, raster);
        PutRect(out, raster);
        PutBig16(out, 0);
        std::vector<std::uint8_t> row(rowBytes, 255);
        for (int y = 0; y < raster.height; ++y) {
            if (raster.kind == PixelKind::Bilevel)
                GrayRow(raster, y, row.data());
            else
                std::copy(raster.Row(y), raster.Row(y) + width, row.begin());
            PutRow(out, row, rowBytes);
        }
    }
    if (out.size() % 2) out += '\0'; // opcodes start on even offsets
    PutBig16(out, kOpEnd);
    const std::size_t size = out.size() - 512;
    out[512] = static_cast<char>((size >> 8) & 0xFF);
    out[513] = static_cast<char>(size & 0xFF);
    return out;
}

} // namespace djvudecode
