// The plain HTML page written beside a script: a fixed header, a separator per
// DjVu page, and one paragraph per text block with the block's lines joined.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

// Output path with a final ".txt" cut off when it ends in ".djvu.txt" or ".djv.txt".
std::string HtmlTitleFor(const std::string& outputPath);

void WriteHtmlHeader(std::FILE* html, const std::string& title);
void WriteHtmlPageSeparator(std::FILE* html, int pageNumber);
// A block's text with line breaks (2) and hyphen marks (1); stops at a zero unit.
void WriteHtmlParagraph(std::FILE* html, std::u16string_view blockText, bool directUtf8);
void WriteHtmlTail(std::FILE* html);

} // namespace engine
