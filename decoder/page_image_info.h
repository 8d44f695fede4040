// The size and resolution of a page image the decoder wrote, read from its
// header, so that a blank page put in a failed page's place can match it.
#pragma once

#include <string>

namespace decoder {

// Reads a TIFF (little-endian, as ReadTiffInfo), JPEG, BMP, Netpbm, PostScript
// (as djvudecode writes it) or PICT file. False when the file is none of them,
// its header is cut, or a TIFF lacks its size or resolution; `resolution` is -1
// for a format that records none (Netpbm).
bool ReadPageImageSize(const std::string& path, int& width, int& height, int& resolution);

} // namespace decoder
