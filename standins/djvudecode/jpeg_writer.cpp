/*
 * Compresses a RowSource into a baseline JPEG with libjpeg at quality 90, one scanline per row. An
 * error inside libjpeg long-jumps back into Compress, which therefore holds only C objects.
 * WriteJpeg owns the gray buffer that bilevel rows are expanded into, and it checks the stream
 * again once compression has finished.
 */
#include "standins/djvudecode/image_writers.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace djvudecode {
namespace {

constexpr int kQuality = 90;

// libjpeg reports a failure by calling error_exit, which must not return.
struct ErrorManager {
    // This must stay the first member: libjpeg hands back a pointer to it, and JumpBack treats
    // that pointer as the whole ErrorManager.
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void JumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Only plain C objects live here, so that the long jump skips no destructor.
bool Compress(RowSource& rows, std::FILE* file, std::uint8_t* grayRow) {
    jpeg_compress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = JumpBack;
    // libjpeg's messages are dropped rather than printed.
    errors.base.output_message = [](j_common_ptr) {};
    // This is zero on the first pass and returns here nonzero when JumpBack fires; the compressor
    // is destroyed before failing.
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    const ImageShape& shape = rows.Shape();
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(shape.width);
    info.image_height = static_cast<JDIMENSION>(shape.height);
    info.input_components = shape.Channels();
    info.in_color_space = shape.kind == PixelKind::Rgb ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kQuality, TRUE);
    info.write_JFIF_header = TRUE;
    info.density_unit = 1; // dots per inch
    // The JFIF density field holds 16 bits, so resolutions above 65535 are capped.
    info.X_density = info.Y_density = static_cast<UINT16>(shape.dpi > 65535 ? 65535 : shape.dpi);
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < shape.height; ++y) {
        const std::uint8_t* in = rows.NextRow();
        if (!in) {
            jpeg_destroy_compress(&info);
            return false;
        }
        // libjpeg takes non-const row pointers.
        JSAMPROW row = const_cast<JSAMPROW>(in);
        if (shape.kind == PixelKind::Bilevel) {
            GrayRow(in, shape.width, grayRow);
            row = grayRow;
        }
        jpeg_write_scanlines(&info, &row, 1);
        // A write failure is caught after each row rather than only at the end.
        if (std::ferror(file)) {
            jpeg_destroy_compress(&info);
            return false;
        }
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

bool WriteJpeg(RowSource& rows, std::FILE* file) {
    std::vector<std::uint8_t> grayRow(static_cast<std::size_t>(rows.Shape().width));
    // jpeg_finish_compress writes the last bytes, so the stream is checked again once Compress
    // returns.
    return Compress(rows, file, grayRow.data()) && !std::ferror(file);
}

} // namespace djvudecode
