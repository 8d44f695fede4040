// Page counts of DjVu books (djvused) and PDF files (pdpg).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// Both return 1 with `pageCount` set and `output` empty when the tool succeeded;
// otherwise the runner's result (0, -1, -1000, -2) with `pageCount` untouched and
// the tool's output in `output` (empty after -1). A count of 0 is a success.
int GetDjvupages(const std::string& bookPath, int& pageCount, std::optional<std::string>& output);
int GetPdfpages(const std::string& pdfPath, int& pageCount, std::optional<std::string>& output);

// pdpg's arguments: -pAll -s pdf.
std::vector<std::string> PdfPageCountArguments(const std::string& pdfPath);

// The decimal number at the start of a tool's output: leading white space and a
// sign allowed, 0 when no digits follow; clamped to the range of int.
int ParsePageCount(std::string_view text);

} // namespace tools
