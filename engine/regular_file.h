// Opening input files (work files, list files) for reading without ever
// blocking: only regular files are opened. A FIFO would wait for a writer, and a
// device or socket has no end, so they are refused at once like a missing file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {

// The file opened for binary reading, or null when it cannot be opened or is not
// a regular file. `size` (when given) receives its size in bytes.
std::FILE* OpenRegularFile(const std::string& path, int64_t* size = nullptr);

} // namespace engine
