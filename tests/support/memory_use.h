// The process's peak memory use, to show that a reader of hostile input keeps
// its memory bounded.
#pragma once

namespace testsupport {

// The peak resident set size of this process so far, in kilobytes.
long PeakResidentKilobytes();
// The peak resident set size of the largest child process waited for so far.
long PeakChildResidentKilobytes();

} // namespace testsupport
