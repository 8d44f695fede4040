// The ALTO reader (versions 2 to 4, with or without a namespace): Page,
// PrintSpace, TextBlock, TextLine, String with HPOS, VPOS, WIDTH and HEIGHT, SP,
// HYP and SUBS_TYPE, in pixels, mm10 or inch1200, into the page builder.
#pragma once

#include "engine/ocr_page_builder.h"

#include <cstdint>
#include <span>
#include <string>

namespace engine {

// Reads every page; problems go to context.problem, and a page that fails is
// closed as far as it was read. False when something was not read.
bool ReadAltoFile(const std::string& path, OcrFileContext& context);
bool ReadAltoMemory(std::span<const uint8_t> bytes, OcrFileContext& context);

} // namespace engine
