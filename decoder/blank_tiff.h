// Blank page images for pages the decoder could not decode: the size and
// resolution of an existing page image, and a white bilevel TIFF of that size
// (CCITT Group 4, written byte by byte without an image library).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace decoder {

// Writes a white page of width x height pixels (each 1..65535) at `resolution`
// dots per inch to `path`, replacing any file there. Returns 1 when the file was
// written, 0 when the size is out of range, the file cannot be created (then
// nothing is created) or not completely written (then it is removed).
int WriteBlankTiff(int width, int height, int resolution, const std::string& path);

// Reads the first directory of a little-endian TIFF file. The four outputs start
// at -1 and are set only for the tags found (resolutions as whole dots per inch).
// Returns 1 when the whole first directory was read, 0 otherwise (not a
// little-endian TIFF, truncated, cannot be opened).
int ReadTiffInfo(const std::string& path, int& width, int& height, int& xResolution, int& yResolution);

// The compressed strip of an all-white page of `height` rows: one vertical-mode
// V0 code per row, then the end-of-facsimile-block code, padded with 0 bits.
std::vector<std::uint8_t> WhiteGroup4Strip(int height);

// The resolution as a TIFF fraction: numerator 256 x dpi, reduced by 8 (once or
// twice) while the numerator is 32768 or more.
void ResolutionFraction(int resolution, std::uint32_t& numerator, std::uint32_t& denominator);

} // namespace decoder
