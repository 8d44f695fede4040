#include "standins/djvudecode/byte_output.h"
#include "standins/djvudecode/image_writers.h"
#include "standins/djvudecode/output_limits.h"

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

void PutRect(std::string& out, const ImageShape& shape) {
    PutBig16(out, 0);
    PutBig16(out, 0);
    PutBig16(out, static_cast<std::uint32_t>(shape.height));
    PutBig16(out, static_cast<std::uint32_t>(shape.width));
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

void PutPixMap(std::string& out, const ImageShape& shape, std::uint32_t rowBytes, bool direct) {
    const std::uint32_t resolution = static_cast<std::uint32_t>(shape.dpi) << 16; // Fixed 16.16
    PutBig16(out, rowBytes | kPixMapFlag);
    PutRect(out, shape);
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

int PictMaxWidth(PixelKind kind) {
    return kind == PixelKind::Rgb ? 0x3FFF / 4 : 0x3FFE;
}

bool WritePict(RowSource& rows, std::FILE* file) {
    const ImageShape& shape = rows.Shape();
    std::string out(512, '\0'); // the application header QuickDraw leaves unused
    PutBig16(out, 0);           // size, patched at the end where the stream can seek
    PutRect(out, shape);
    PutBig16(out, kOpVersion);
    PutBig16(out, 0x02FF);
    PutBig16(out, kOpHeader);
    PutBig16(out, 0xFFFE); // extended version 2 header
    PutBig16(out, 0);
    PutBig32(out, static_cast<std::uint32_t>(shape.dpi) << 16);
    PutBig32(out, static_cast<std::uint32_t>(shape.dpi) << 16);
    PutRect(out, shape);
    PutBig32(out, 0);
    PutBig16(out, kOpDefaultHighlight);
    PutBig16(out, kOpClipRegion);
    PutBig16(out, 10);
    PutRect(out, shape);

    const bool direct = shape.kind == PixelKind::Rgb;
    const auto width = static_cast<std::uint32_t>(shape.width);
    const std::uint32_t rowBytes = direct ? width * 4 : (width + 1) & ~1u;
    std::vector<std::uint8_t> row(direct ? width * 3 : rowBytes, 255);
    if (direct) {
        PutBig16(out, kOpDirectBitsRect);
        PutBig32(out, 0xFF); // base address, unused
        PutPixMap(out, shape, rowBytes, true);
    } else {
        PutBig16(out, kOpPackBitsRect);
        PutPixMap(out, shape, rowBytes, false);
        PutBig32(out, 0);   // colour table seed
        PutBig16(out, 0);   // flags
        PutBig16(out, 255); // entries - 1: gray levels 0..255
        for (std::uint32_t level = 0; level < 256; ++level) {
            PutBig16(out, level);
            for (int c = 0; c < 3; ++c) PutBig16(out, level * 257);
        }
    }
    PutRect(out, shape); // source
    PutRect(out, shape); // destination
    PutBig16(out, 0);    // copy mode
    std::uint64_t size = 0;
    for (int y = 0; y < shape.height; ++y) {
        const std::uint8_t* in = rows.NextRow();
        if (!in) return false;
        if (direct) {
            for (std::uint32_t x = 0; x < width; ++x)
                for (std::uint32_t c = 0; c < 3; ++c) row[c * width + x] = in[3 * x + c];
        } else if (shape.kind == PixelKind::Bilevel) {
            GrayRow(in, shape.width, row.data());
        } else {
            std::copy(in, in + width, row.begin());
        }
        PutRow(out, row, rowBytes);
        if (out.size() >= (1u << 16)) {
            size += out.size();
            if (!Flush(out, file)) return false;
        }
    }
    if ((size + out.size()) % 2) out += '\0'; // opcodes start on even offsets
    PutBig16(out, kOpEnd);
    size += out.size();
    if (!Flush(out, file)) return false;
    // The size field keeps only the low 16 bits; readers of version 2 pictures
    // ignore it, so a stream that cannot seek (a pipe) goes without it.
    if (std::fseek(file, 512, SEEK_SET) == 0) {
        const std::uint32_t pictureSize = static_cast<std::uint32_t>(size - 512);
        PutBig16(out, pictureSize & 0xFFFF);
        if (!Flush(out, file) || std::fseek(file, 0, SEEK_END) != 0) return false;
    }
    return true;
}

} // namespace djvudecode
