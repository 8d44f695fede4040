// The largest image the decoder writes, per output format. A page whose image
// would be larger is refused before it is decoded (from the sizes the book
// records) and again, exactly, before a pixel is rendered:
//
//   every format   each side at most 32,767 pixels; the image's samples (rows of
//                  1 bit, 1 byte or 3 bytes per pixel) at most 1 GiB
//   ps             the samples at most 512 MiB (the file spells each byte as two
//                  hexadecimal digits)
//   pict           at most 16,382 pixels wide in gray or bilevel, 4,095 in colour
//                  (a row's length is a 14-bit number)
#pragma once

#include "standins/djvudecode/image_rows.h"
#include "standins/djvudecode/options.h"

#include <cstdint>
#include <string>

namespace djvudecode {

inline constexpr int kMaxSide = 32767;
inline constexpr std::uint64_t kMaxSampleBytes = std::uint64_t(1) << 30;
inline constexpr std::uint64_t kMaxPostScriptSampleBytes = std::uint64_t(1) << 29;

// The widest image a picture can hold.
int PictMaxWidth(PixelKind kind);

// Empty when the image fits the format, else why not ("would be ...", to follow
// "the image of page N").
std::string LimitExceeded(const ImageShape& shape, Format format);

} // namespace djvudecode
