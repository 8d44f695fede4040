// Writers of the decoder's output formats. The TIFF and JPEG writers go through
// libtiff and libjpeg and write the file themselves; the small formats are
// encoded in memory by our own writers. Bilevel images are written as 1 bit per
// pixel where the format has it, else as gray.
#pragma once

#include "raster.h"

#include <string>

namespace djvudecode {

// Bilevel as CCITT Group 4, gray and colour with PackBits; resolution in inches.
bool WriteTiff(const Raster& raster, const std::string& path);
// Baseline JPEG (gray for bilevel and gray images) with the resolution in its JFIF header.
bool WriteJpeg(const Raster& raster, const std::string& path);

// Windows bitmap: 1, 8 (gray palette) or 24 bits per pixel, resolution in pixels per metre.
std::string EncodeBmp(const Raster& raster);
// Netpbm: P4 for bilevel, P5 for gray, P6 for colour.
std::string EncodePnm(const Raster& raster);
// One-page PostScript (language level 2) printing the image at its resolution.
std::string EncodePostScript(const Raster& raster);
// QuickDraw picture version 2: 8-bit gray palette or 32-bit direct pixels, PackBits rows.
std::string EncodePict(const Raster& raster);
// The widest image a picture can hold: its row length is a 14-bit number
// (4,095 pixels in colour, 16,382 in gray).
int PictMaxWidth(const Raster& raster);

} // namespace djvudecode
