// The diagnostic trace: silent unless a trace stream is opened, which the
// program never does.
#pragma once

#include <cstdio>

namespace gui {

void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
void CloseDebugTrace();

} // namespace gui
