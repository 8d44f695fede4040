// The work-file trailer: end of frames, the version 15/27 block, the version 27
// layout marker and the end marker.
#pragma once

#include "engine/frf_file_info.h"

namespace engine {

// step: preset to kTrailerStepPreset by the caller. Returns FRF_OK, FRF_READ_FAILED or FRF_BAD_FORMAT.
int ReadFrfTrailer(FrfContext& context, int& step);

} // namespace engine
