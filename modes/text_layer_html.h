// Turns a book's OCR text file (the extract mode's djvused script holding each
// page's hidden text as `output-txt` printed it) into a readable HTML page: a
// separator per "select" line and the text of every line, the words of a line
// joined by blanks, with words hyphenated at a line end joined again.
//
// Commands stand on their own text lines; a zone expression may spread over any
// number of lines and nest the zones in any way djvused keeps (levels skipped,
// text in any zone, character zones, negative coordinates).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace modes {

// A text line of the page, a decoded string and a command line are kept up to
// this many bytes; what goes beyond is left out, and the rest is still converted.
inline constexpr std::size_t kTextLayerLineLimit = 1 << 20;

// Converts `input` into `html`, titled with the document name's part after its
// last "/". Returns 0 when the whole input was converted; -1 when it is not a
// text layer (an unknown expression, a string without its closing quote, the
// input ending inside an expression), which is reported on `errors` with the
// document name and the text line (the HTML then has no tail). The caller opens
// and closes the streams.
int ConvertTextLayerToHtml(std::FILE* input, std::FILE* html, const std::string& documentName,
                           std::FILE* errors = stdout);

} // namespace modes
