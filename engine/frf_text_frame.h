// Text frames: the frame preamble and the frame body with its languages, fonts
// and text blocks.
#pragma once

#include "engine/frf_file_info.h"

namespace engine {

// FRF_OK, FRF_LAST_FRAME (a version-27 extended layout ends the frame sequence),
// FRF_READ_FAILED or FRF_BAD_FORMAT. step: preset to kTextFramePreambleStepPreset by the caller.
int ReadTextFramePreamble(FrfContext& context, int frameNumber, int& step);

// 1 on success, else FRF_READ_FAILED or FRF_BAD_FORMAT. step: preset to kTextFrameBodyStepPreset.
// Also reads the text of table cells (with bInTableCell set).
int ReadTextFrameBody(FrfContext& context, int frameNumber, int& step);

} // namespace engine
