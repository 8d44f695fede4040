// The hOCR reader: the pages of an hOCR file (ocr_page, ocr_carea, ocr_par, the
// line classes, ocrx_word, ocrx_cinfo with their bbox, x_bboxes and image
// properties) into the page builder. XHTML files (Tesseract's) are read as XML,
// any other as HTML.
#pragma once

#include "engine/ocr_page_builder.h"

#include <cstdint>
#include <span>
#include <string>

namespace engine {

// Reads every page; problems go to context.problem, and a page that fails is
// closed as far as it was read. False when something was not read.
bool ReadHocrFile(const std::string& path, OcrFileContext& context);
bool ReadHocrMemory(std::span<const uint8_t> bytes, OcrFileContext& context);

} // namespace engine
