// The hOCR writer: every page of a run, as the script writer lays it out, in one
// XHTML file shaped as Tesseract writes hOCR (ocr_page, ocr_carea, ocr_par,
// ocr_line, ocrx_word with bbox titles; ocr-system and ocr-capabilities). The
// first part of a word hyphenated at a line's end ends in a soft hyphen.
#pragma once

#include "engine/checked_output.h"
#include "engine/page_layout.h"

#include <cstdio>

namespace engine {

class HocrWriter : public PageCollector {
  public:
    // Writes go through the record.
    HocrWriter(OutputRecord& record, std::FILE* out);

  private:
    void WritePage(const Page& page) override;
    void WriteTail() override;

    OutputRecord& record_;
    std::FILE* out_;
    int pages_ = 0, blocks_ = 0, lines_ = 0, words_ = 0;
};

} // namespace engine
