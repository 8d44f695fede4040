// Real DjVu books with hidden text of every shape that djvused keeps, for the
// extract and remove tests.
#pragma once

#include <string>

namespace testbooks {

// The text burned into page p (from 1) of the mixed book; empty for a page
// without text.
std::string MixedPageScript(int page);
inline constexpr int kMixedPages = 6;

// A book of kMixedPages pages: words with non-ASCII letters and quotes (1),
// lines only (2), columns, regions and paragraphs (3), no text (4), lines
// hyphenated for the HTML (5), a negative coordinate (6).
bool MakeMixedBook(const std::string& path);

// A book of `pages` pages with one line of text "page N" on each.
bool MakeLinedBook(const std::string& path, int pages);

// The book's hidden text as one djvused run prints it.
std::string BookText(const std::string& book);

} // namespace testbooks
