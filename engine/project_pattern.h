// The wildcard that picks a project folder's pages: its work files, or, in a
// folder without any, its hOCR files, else its ALTO files (Tesseract writes
// both for each page, so only one kind is taken).
#pragma once

#include <string>

namespace engine {

// "*.frf", "*.hocr", "*.html" or "*.xml"; "*.frf" when the folder holds none of them.
std::string ProjectPagePattern(const std::string& folder);

} // namespace engine
