// The diagnostic trace: silent unless a trace stream is opened, which the
// program never does.
#pragma once

#include <cstdio>

namespace gui {

void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The stream the trace writes to (null: silent); the program's end closes it.
void SetDebugTraceStream(std::FILE* stream);
void CloseDebugTrace();

} // namespace gui
