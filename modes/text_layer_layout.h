// Reads a book's OCR text file (the extract mode's djvused script) into pages
// for the writers of other formats (hOCR, ALTO): each page's zones become
// blocks of lines of words on top-down boxes, flipped from DjVu's bottom-up
// coordinates with the page zone's height.
//
// A zone holding lines (or words standing outside any line) is a block; a word's
// text is its own string or its characters'; text standing in a line or a
// larger zone is split at blanks, each part on that zone's box.
#pragma once

#include <cstdio>
#include <string>

namespace engine {
class PageLayoutSink;
}

namespace modes {

// Feeds every page of `input` to `sink` and finishes it. Returns 0 when the
// whole input was read; -1 when it is not a text layer, which is reported on
// `errors` with the document name and the text line (the pages before it were
// given to the sink, which is not finished).
int ConvertTextLayerToLayout(std::FILE* input, engine::PageLayoutSink& sink, const std::string& documentName,
                             std::FILE* errors = stdout);

} // namespace modes
