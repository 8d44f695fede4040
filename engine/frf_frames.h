// The frame loop: runs the frame directory's frames by kind, and one call that
// reads a whole work file's page (header, frames, trailer) for the driver.
#pragma once

#include "engine/frf_file_info.h"

#include <cstdint>

namespace engine {

enum FrameKind : uint8_t {
    kTextFrame = 0,
    kPictureFrame = 1,
    kTableFrame = 3,
    kBarcodeFrame = 4,
};

// The label that messages give a frame of this kind ("Text Frame:", ... "Unknow Frame:").
const char* FrameLabel(uint8_t kind);

struct FrameLoopStatus {
    int status = 0;              // FRF_OK, FRF_LAST_FRAME, FRF_READ_FAILED or FRF_BAD_FORMAT
    int frameIndex = -1;         // zero-based index of the frame that ended the loop
    const char* label = nullptr; // its label
    int step = 0;                // its step counter where reading stopped
};

// Reads every frame of the directory in order. Stops at the first failure, or
// early with FRF_LAST_FRAME when a text frame ends the sequence.
FrameLoopStatus ReadFrames(FrfContext& context);

enum class FrfPhase { kHeader, kFrames, kTrailer };

struct FrfPageStatus {
    int status = 0; // FRF_OK when the page was read completely
    FrfPhase phase = FrfPhase::kHeader;
    int step = 0; // header or trailer step counter (for kFrames see frames.step)
    FrameLoopStatus frames;
};

// Header, frames and trailer of the open stream. The writer's page is begun by the
// header; ending or aborting it is left to the caller.
FrfPageStatus ReadFrfPage(FrfContext& context);

} // namespace engine
