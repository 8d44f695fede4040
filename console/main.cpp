#include "console/command_line.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A standard descriptor that the caller closed stays unusable for writing: it is
// taken by /dev/null opened read-only. Otherwise the first file opened in the
// run would get its number, and output meant for standard output would go into
// that file; this way writing fails and the run reports it.
void HoldClosedStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int held = open("/dev/null", O_RDONLY);
        if (held >= 0 && held != fd) {
            dup2(held, fd);
            close(held);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    HoldClosedStandardDescriptors();
    return console::RunQuillet(argc, argv);
}
