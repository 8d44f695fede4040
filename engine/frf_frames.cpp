/*
 * Dispatches a work file's frames to a reader for each kind and strings the header, frames and
 * trailer together into one page read. ReadFrfPage reads the header, which begins the writer's
 * page, then ReadFrames walks the kinds from the frame directory. Each kind's step counter starts
 * from its own preset, so a failure reports where it stopped. The trailer is read last unless a
 * text frame returned FRF_LAST_FRAME, and the status records phase, frame index, label and step
 * for messages.
 */
#include "engine/frf_frames.h"

#include "engine/frf_barcode_frame.h"
#include "engine/frf_header.h"
#include "engine/frf_picture_frame.h"
#include "engine/frf_result.h"
#include "engine/frf_step_presets.h"
#include "engine/frf_table_frame.h"
#include "engine/frf_text_frame.h"
#include "engine/frf_trailer.h"

namespace engine {

const char* FrameLabel(uint8_t kind) {
    switch (kind) {
    case kTextFrame:
        return "Text Frame:";
    case kPictureFrame:
        return "Pict Frame:";
    case kTableFrame:
        return "Table Frame:";
    case kBarcodeFrame:
        return "BarCode Frame:";
    default:
        return "Unknow Frame:";
    }
}

namespace {

// One frame; step is set to the kind's preset before its reader runs.
int ReadFrame(FrfContext& context, uint8_t kind, int frameNumber, int& step) {
    switch (kind) {
    case kTextFrame: {
        // A text frame is read in two parts, each starting from its own step preset, so the
        // reported step tells which part stopped.
        step = kTextFramePreambleStepPreset;
        int result = ReadTextFramePreamble(context, frameNumber, step);
        if (result != FRF_OK) return result;
        step = kTextFrameBodyStepPreset;
        return ReadTextFrameBody(context, frameNumber, step);
    }
    case kPictureFrame:
        step = kPictureFrameStepPreset;
        return ReadPictureFrame(context, frameNumber, step);
    case kTableFrame:
        step = kTableFrameStepPreset;
        return ReadTableFrame(context, frameNumber, step);
    case kBarcodeFrame:
        step = kBarcodeFrameStepPreset;
        return ReadBarcodeFrame(context, frameNumber, step);
    default:
        // Unknown kinds fail at once with a fixed step, and no bytes are read.
        step = kUnknownFrameStep;
        return FRF_BAD_FORMAT;
    }
}

} // namespace

FrameLoopStatus ReadFrames(FrfContext& context) {
    FrameLoopStatus loop;
    loop.status = FRF_OK;
    // The loop walks a copy of the kinds, so changes to context.info made while frames are read do
    // not affect it.
    const std::vector<uint8_t> kinds = context.info.frameTypes;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        int step = 0;
        // Frame numbers given to the readers start at 1, while the index stored in the status
        // starts at 0.
        int result = ReadFrame(context, kinds[i], static_cast<int>(i + 1), step);
        if (FrfFailed(result) || result == FRF_LAST_FRAME) {
            loop.status = result;
            loop.frameIndex = static_cast<int>(i);
            loop.label = FrameLabel(kinds[i]);
            loop.step = step;
            return loop;
        }
    }
    return loop;
}

FrfPageStatus ReadFrfPage(FrfContext& context) {
    FrfPageStatus page;
    page.status = ReadFrfHeader(context, page.step);
    if (page.status != FRF_OK) return page;

    page.phase = FrfPhase::kFrames;
    page.frames = ReadFrames(context);
    if (FrfFailed(page.frames.status)) {
        page.status = page.frames.status;
        return page;
    }
    page.phase = FrfPhase::kTrailer;
    page.step = kTrailerStepPreset;
    // A text frame that ended the sequence also ended the file.
    page.status = page.frames.status == FRF_LAST_FRAME ? FRF_OK : ReadFrfTrailer(context, page.step);
    return page;
}

} // namespace engine
