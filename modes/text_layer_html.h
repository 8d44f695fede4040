// Turns a book's OCR text file (the extract mode's djvused script holding each
// page's hidden text as `output-txt` printed it) into a readable HTML page: a
// separator per "select" line and the text of every line, the words of a line
// joined by blanks, with words hyphenated at a line end joined again.
//
// The reader is line-oriented: every page, column, region, para, line and word
// expression begins on its own text line; closing parentheses may follow on the
// line of the last child.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace modes {

// Input lines, and the text gathered for one line of a page, are limited to this
// many bytes; longer ones end the conversion with an error report.
inline constexpr std::size_t kTextLayerLineLimit = 1 << 20;

// Converts `input` into `html`, titled with the document name's part after its
// last "/". Returns 0 when the whole input was converted; -1 at the first text
// line that does not fit, which is reported on `errors` with the document name
// (the HTML then has no tail). The caller opens and closes the streams.
int ConvertTextLayerToHtml(std::FILE* input, std::FILE* html, const std::string& documentName,
                           std::FILE* errors = stdout);

} // namespace modes
