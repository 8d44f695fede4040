// Writers of the decoder's output formats. Each takes the image row by row from
// a RowSource and writes it to an open stream, so that memory stays bounded by a
// few rows whatever the page's size. They return false when a row cannot be made
// (the source's Error() says why) or the stream fails (errno says why). Bilevel
// images are written as 1 bit per pixel where the format has it, else as gray.
#pragma once

#include "standins/djvudecode/image_rows.h"

#include <cstdio>

namespace djvudecode {

// Bilevel as CCITT Group 4, gray and colour with PackBits; resolution in inches.
bool WriteTiff(RowSource& rows, std::FILE* file);
// Baseline JPEG (gray for bilevel and gray images) with the resolution in its JFIF header.
bool WriteJpeg(RowSource& rows, std::FILE* file);
// Windows bitmap: 1, 8 (gray palette) or 24 bits per pixel, resolution in pixels per metre.
bool WriteBmp(RowSource& rows, std::FILE* file);
// Netpbm: P4 for bilevel, P5 for gray, P6 for colour.
bool WritePnm(RowSource& rows, std::FILE* file);
// One-page PostScript (language level 2) printing the image at its resolution.
bool WritePostScript(RowSource& rows, std::FILE* file);
// QuickDraw picture version 2: 8-bit gray palette or 32-bit direct pixels, PackBits rows.
bool WritePict(RowSource& rows, std::FILE* file);

} // namespace djvudecode
