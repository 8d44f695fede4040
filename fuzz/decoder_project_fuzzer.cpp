// One decoder project file read record by record.
#include "decoder/project_file.h"

#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input is written to an in-memory file, as the reader opens a path.
    static const int fd = memfd_create("decoder_project", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) return 0;
    decoder::DecoderProjectFile project;
    if (!project.Open(path)) return 0;
    decoder::BookRecord book;
    int processed = 0;
    while (project.ReadRecord(book, processed)) {
    }
    project.Close();
    return 0;
}
