// Small but valid PDF files written in the test, for the page counters.
#pragma once

#include <string>

namespace testsupport {

// A PDF of `pages` empty A4 pages with a correct cross-reference table.
std::string MakePdf(int pages);

} // namespace testsupport
