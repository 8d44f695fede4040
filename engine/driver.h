// The one entry of the conversion engine: expands the job's input into work
// files, numbers their pages, reads each into the script writer, reports every
// file that fails to the sink, and returns a small result code.
#pragma once

#include "engine/conversion_job.h"
#include "engine/conversion_sink.h"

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

// Runs a job that passed CheckConversionJob. Messages, progress and the
// question whether to stop go to the sink.
int RunConversion(const ConversionJob& job, ConversionSink& sink);

} // namespace engine
