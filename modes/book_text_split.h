// One djvused run prints the hidden text of a whole book ("output-txt" without a
// page selected): a "select; remove-txt" line, then for every page that has text
// a comment line, a line `select "NAME" # page N` and exactly what
// `select N; output-txt` prints for that page. Splitting that output gives every
// page's text from one run instead of one run per page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace modes {

struct BookPageText {
    int page = 0;     // from 1
    std::string text; // as `select N; output-txt` prints it
};

// Splits the output of one `djvused BOOK -e output-txt` run into its pages, in
// page order; pages without text are absent, as their own runs print nothing.
// False when the output does not have that form (the run failed, printed
// messages, or was cut short in a page); `pages` then holds the pages before.
// Output cut short between two pages looks whole: the caller checks that the run
// ended normally and that nothing of its output was dropped.
bool SplitBookText(std::string_view output, std::vector<BookPageText>& pages);

} // namespace modes
