// Which reader a file of the input list needs, told by its content: hOCR and
// ALTO files are markup; anything else goes to the work-file reader, which
// reports what it cannot read.
#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class OcrFormat { kWorkFile, kHocr, kAlto };

OcrFormat OcrFormatOfContent(std::string_view head);
// Looks at the file's first kilobytes; a file that cannot be read is a work file
// (whose reader reports that it cannot be opened).
OcrFormat OcrFormatOfFile(const std::string& path);

} // namespace engine
