/*
 * Formats trace messages and writes each to a stream, flushed at once; while the stream is null,
 * every call does nothing.
 */
#include "debug_trace.h"

#include <cstdarg>

namespace gui {

namespace {
std::FILE* traceStream = nullptr;
}

void DebugTrace(const char* format, ...) {
    if (!traceStream) return;
    char buffer[5000];
    va_list args;
    va_start(args, format);
    // Longer output is cut to 4999 bytes.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::fputs(buffer, traceStream);
    std::fflush(traceStream);
}

void CloseDebugTrace() {
    if (traceStream) std::fclose(traceStream);
    traceStream = nullptr;
}

} // namespace gui
