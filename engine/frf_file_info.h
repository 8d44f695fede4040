// The per-file values that the header parser fills and the frame parsers consult,
// and the state that all parsers of one work file share.
#pragma once

#include "engine/conversion_job.h"
#include "engine/frf_stream.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace engine {

class ConversionSink;
class OutputRecord;
class ScriptWriter;

struct FrfFileInfo {
    uint16_t version = 0;             // 6, 10, 15 or 27
    std::array<std::string, 4> names; // the header's name list
    std::string imageFileName;        // versions 6-15; also the label of versions 10 and 15
    int32_t width = 0;
    int32_t height = 0;
    int32_t resolution = 0;
    uint32_t frameCount = 0;
    std::vector<uint8_t> frameTypes; // one kind per frame, in file order
};

// What the driver tells the parsers of one work file.
struct FrfPageOptions {
    int pageNumber = 1;     // the DjVu page the file's text goes to
    int scaleNumerator = 0; // both 0: coordinates as read
    int scaleDenominator = 0;
    bool ignoreUnrecognized = false; // unknown sections are skipped, failures not reported
    ImageNames imageNames = ImageNames::kNone;
    std::FILE* pictures = nullptr;  // the picture-information dump; none: not written
    OutputRecord* output = nullptr; // the run's record, for the dump and image names; none: neither written
    ConversionSink* sink = nullptr; // messages; none: dropped
};

// Everything the parsers of one work file share, passed explicitly.
struct FrfContext {
    FrfStream stream;
    FrfFileInfo info;
    FrfPageOptions options;
    ScriptWriter* writer = nullptr; // receives the page; none: read only
    std::string workPath;           // as given to the driver; named in messages and the picture dump
    bool inTableCell = false;       // set while a table cell's text is read

    // printf-style message to the sink.
    void Report(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

} // namespace engine
