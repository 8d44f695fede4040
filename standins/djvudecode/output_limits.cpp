/*
 * Checks an image's shape against the per-format limits in a fixed order: side length, then PICT
 * row width, then total sample bytes. It returns the first reason found as a phrase, or an empty
 * string when all pass.
 */
#include "standins/djvudecode/output_limits.h"

namespace djvudecode {
namespace {

std::string Size(const ImageShape& shape) {
    return std::to_string(shape.width) + "x" + std::to_string(shape.height) + " pixels";
}

// Whole mebibytes, rounded down: 1,610,612,736 bytes shows as 1536 MB.
std::string Mebibytes(std::uint64_t bytes) {
    return std::to_string(bytes >> 20) + " MB";
}

} // namespace

std::string LimitExceeded(const ImageShape& shape, Format format) {
    if (shape.width > kMaxSide || shape.height > kMaxSide)
        return "would be " + Size(shape) + ", more than " + std::to_string(kMaxSide) + " on a side";
    // This comes before the byte limit, so a too-wide PICT reports its width rather than its size.
    if (format == Format::Pict && shape.width > PictMaxWidth(shape.kind))
        return "would be " + std::to_string(shape.width) + " pixels wide, more than a PICT file holds (" +
               std::to_string(PictMaxWidth(shape.kind)) + ")";
    const std::uint64_t limit = format == Format::Ps ? kMaxPostScriptSampleBytes : kMaxSampleBytes;
    if (shape.SampleBytes() > limit)
        return "would be " + Size(shape) + " (" + Mebibytes(shape.SampleBytes()) + "), more than " +
               Mebibytes(limit) + (format == Format::Ps ? " in PostScript" : "");
    return {};
}

} // namespace djvudecode
