// The one entry of the conversion engine: expands the input specification into
// work files, numbers their pages, reads each into the script writer, reports
// every file that fails, and returns a small result code.
#pragma once

#include <string>

#include <cstdint>
#include <string>

namespace engine {

enum ConversionResult {
    kConversionOk = 0, // every file converted (or, in test mode, recognized)
    kConversionNotStarted = 1,
    kConversionFileFailed = 2,   // a file failed, or a page number came out at 0 or less
    kConversionStopped = 3,      // the user pressed Stop (desktop program)
    kConversionOutputFailed = 4, // a write of the script, HTML, picture dump or report failed
};

// The HTML file written beside a script: its path with a final ".txt" replaced by
// ".html" (appended otherwise).
std::string HtmlPathFor(const std::string& outputPath);

// firstPosition/lastPosition: 1-based positions in the sorted wildcard listing (0: no
// limit); skipList: skipCount page numbers that sequential numbering passes over;
// html: also write an HTML page beside the script.

int RunConversion(int testMode, int firstPosition, int lastPosition, int skipCount, const uint16_t* skipList,
                  int html);

} // namespace engine
