// Table frames: the table descriptor and one text frame body per cell.
#pragma once

#include "engine/frf_file_info.h"

namespace engine {

// 1 on success, else FRF_READ_FAILED or FRF_BAD_FORMAT. step: preset to kTableFrameStepPreset.
int ReadTableFrame(FrfContext& context, int frameNumber, int& step);

} // namespace engine
