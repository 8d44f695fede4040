// The per-file values that the header parser fills and the frame parsers consult,
// and the state that all parsers of one work file share.
#pragma once

#include "frf_stream.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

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

// Everything the parsers of one work file share, passed explicitly.
struct FrfContext {
    FrfStream stream;
    FrfFileInfo info;
    ScriptWriter* writer = nullptr; // receives the page; none: read only
    std::string workPath;           // as given to the driver; named in messages and the picture dump
    bool bInTableCell = false;      // set while a table cell's text is read
};

} // namespace engine
