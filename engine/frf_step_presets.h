// The values the readers' step counters start from. Each reader advances its
// counter section by section, so the step a failure reports tells which reader
// and which section stopped.
#pragma once

namespace engine {

inline constexpr int kTrailerStepPreset = 20;
inline constexpr int kTextFramePreambleStepPreset = 79;
inline constexpr int kTextFrameBodyStepPreset = 99; // also the text of each table cell
inline constexpr int kPictureFrameStepPreset = 299;
inline constexpr int kTableFrameStepPreset = 399;
inline constexpr int kBarcodeFrameStepPreset = 499;
inline constexpr int kUnknownFrameStep = 600; // a frame kind no reader knows

} // namespace engine
