// Text blocks: one paragraph's text, character boxes, line rectangles and
// paragraph rectangle, fed to the script writer. A block number of -1 reads a
// block without feeding the writer (barcodes).
#pragma once

#include "engine/frf_file_info.h"

#include <cstdint>

namespace engine {

constexpr int kUnlistedBlock = -1;
// Block text is at most what fits the 40,000-byte narrow text field.
constexpr std::size_t kBlockTextField = 40000;

// FRF_BLOCK_DONE, or the failing code after reporting it (unless errors are ignored).
int ReadTextBlock(FrfContext& context, int frameNumber, int blockNumber);

// The six sections; each returns FRF_OK or a failure code and advances step.
int ReadBlockBegin(FrfContext& context, int& step);
int ReadBlockText(FrfContext& context, int blockNumber, uint32_t& n, int& step);
int ReadBlockUnknown1(FrfContext& context, uint32_t n, int& step);
int ReadBlockCharBoxes(FrfContext& context, int blockNumber, uint32_t n, int& step);
int ReadBlockMaskArray(FrfContext& context, uint32_t n, int& step);
int ReadBlockLayout(FrfContext& context, int blockNumber, uint32_t n, int& step);

// A line of the picture-information dump, when the dump stream is open.
void WritePictureNote(const FrfContext& context, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

} // namespace engine
