// The line that ends every run: what was done, in the interface's language,
// shown in the frame beside its buttons, where screen readers find it.
#pragma once

#include <string>

namespace modes {

struct RunSummary {
    // A count below 0 is left out of the line.
    int books = -1;
    int pages = -1;
    int filesWritten = -1;
    int failures = 0;
    bool stopped = false; // the person stopped the run before its end
};

// "Done — books: 2, pages: 40, files written: 2, failures: 0."
std::string FormatRunSummary(const RunSummary& summary);

// Shows the summary in the frame's summary line.
void ShowRunSummary(const RunSummary& summary);
// After "Test project" found no fault: how many work files it read.
void ShowProjectChecked(int workFiles);

} // namespace modes
