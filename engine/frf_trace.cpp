#include "frf_trace.h"

#include "engine_ui.h"

#include <string>

namespace engine {

void TraceSection(FrfStream&, int, const char*, int64_t, int64_t) {}

void DumpBytes(FrfStream& stream, int64_t first, int64_t mark, int64_t last, bool align) {
    if (Ui().guiBuild || stream.OpenFailed()) return;
    if (first < 0) first = 0;
    if (last < 0) last = 0;
    if (align) {
        first -= first % 16;
        last = last - last % 16 + 15;
    }
    int64_t found = stream.Position();
    stream.Seek(first);
    std::string text;
    char piece[32];
    bool failed = false;
    for (int64_t line = first - first % 16; line <= last; line += 16) {
        std::snprintf(piece, sizeof piece, "\n%06lX: ", static_cast<unsigned long>(line));
        text += piece;
        for (int64_t offset = line; offset < line + 16; ++offset) {
            text += offset == mark ? '>' : ' ';
            uint8_t byte = 0;
            if (offset < first || offset > last) {
                text += "..";
            } else if (failed || !stream.ReadU8(byte)) {
                failed = true;
                text += "--";
            } else {
                std::snprintf(piece, sizeof piece, "%02X", byte);
                text += piece;
            }
            if (offset - line == 7) text += ' ';
        }
    }
    TracePrint("%s", text.c_str());
    stream.Seek(found);
}

} // namespace engine
