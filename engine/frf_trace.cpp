/*
 * Formats stream bytes as a hex dump for the trace; the section hook does nothing.
 */
#include "frf_trace.h"

#include <string>

namespace engine {

void TraceSection(FrfStream&, int, const char*, int64_t, int64_t) {}

void DumpBytes(const FrfStream& stream, int64_t first, int64_t mark, int64_t last, bool align) {
    if (stream.OpenFailed()) return;
    if (first < 0) first = 0;
    if (last < 0) last = 0;
    if (align) {
        // Alignment widens the range to whole 16-byte lines: first 37 and last 40 become 32 and
        // 47.
        first -= first % 16;
        last = last - last % 16 + 15;
    }
    std::string text;
    char piece[32];
    // The bytes come in chunks; the first one missing ends the readable part.
    uint8_t chunk[4096];
    int64_t chunkStart = first;
    std::size_t chunkSize = 0;
    bool failed = false;
    // Each output line shows 16 offsets. Offsets outside [first, last] print '..', the mark gets
    // '>' before it, and an extra space splits the line after its eighth byte.
    for (int64_t line = first - first % 16; line <= last; line += 16) {
        std::snprintf(piece, sizeof piece, "\n%06lX: ", static_cast<unsigned long>(line));
        text += piece;
        for (int64_t offset = line; offset < line + 16; ++offset) {
            text += offset == mark ? '>' : ' ';
            if (offset < first || offset > last) {
                text += "..";
            } else {
                if (!failed && offset >= chunkStart + static_cast<int64_t>(chunkSize)) {
                    chunkStart = offset;
                    chunkSize = stream.PeekAt(offset, chunk, sizeof chunk);
                    // A peek that returns nothing marks the rest as unreadable, so every later
                    // byte prints '--' and no further peeks are made.
                    failed = chunkSize == 0;
                }
                if (failed) {
                    text += "--";
                } else {
                    std::snprintf(piece, sizeof piece, "%02X", chunk[offset - chunkStart]);
                    text += piece;
                }
            }
            if (offset - line == 7) text += ' ';
        }
    }
    TracePrint("%s", text.c_str());
}

} // namespace engine
