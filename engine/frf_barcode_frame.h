// Barcode frames: read past; their text never reaches the writer.
#pragma once

#include "engine/frf_file_info.h"

namespace engine {

// 1 on success, else FRF_READ_FAILED or FRF_BAD_FORMAT. step: preset to kBarcodeFrameStepPreset.
int ReadBarcodeFrame(FrfContext& context, int frameNumber, int& step);

} // namespace engine
