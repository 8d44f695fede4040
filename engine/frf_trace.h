// Diagnostic trace hooks of the work-file parsers. Both programs keep them
// silent: the text is discarded and no section dump is ever switched on.
#pragma once

#include "frf_stream.h"

#include <cstdint>

namespace engine {

// Inline and empty, so that the parsers' trace calls cost nothing.
__attribute__((format(printf, 1, 2))) inline void TracePrint(const char*, ...) {}

// End of a section: would dump its bytes if a section dump were switched on.
void TraceSection(FrfStream& stream, int sectionId, const char* label, int64_t first, int64_t last);

// Hex dump of [first, last] around mark, to the trace. It peeks at the bytes, so
// the stream reads on and reports offsets as if there had been no dump; both
// programs make the same dump.
void DumpBytes(const FrfStream& stream, int64_t first, int64_t mark, int64_t last, bool align);

} // namespace engine
