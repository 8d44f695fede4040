// A book's OCR text file as the extract mode writes it: a djvused script that
// removes the book's hidden text, then sets it again page by page, and saves.
// The lines the file itself adds end with CR LF; each page's text is what djvused
// printed for it, unchanged.
#pragma once

#include <string>
#include <string_view>

namespace modes {

inline constexpr std::string_view kExtractFileHead = "select; remove-txt\r\n";
inline constexpr std::string_view kExtractFileTail = "save\r\n";

// The separator line, "select N" and the page's text.
std::string ExtractFilePageBlock(int page, std::string_view pageText);

} // namespace modes
