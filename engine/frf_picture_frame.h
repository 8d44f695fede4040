// Picture frames: read past, with their items written to the picture-information dump.
#pragma once

#include "engine/frf_file_info.h"

namespace engine {

// 1 on success, else FRF_READ_FAILED or FRF_BAD_FORMAT. step: preset to kPictureFrameStepPreset.
int ReadPictureFrame(FrfContext& context, int frameNumber, int& step);

} // namespace engine
