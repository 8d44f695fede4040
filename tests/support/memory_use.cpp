/*
 * Reads getrusage's ru_maxrss, the peak resident set size, either for this process or for its
 * waited-for children.
 */
#include "tests/support/memory_use.h"

#include <sys/resource.h>

namespace testsupport {

long PeakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long PeakChildResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}

} // namespace testsupport
