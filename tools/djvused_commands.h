// The argument texts of every djvused run. Paths go through QuoteArgument, so a
// path with blanks, quotes or shell characters reaches djvused as one argument.
#pragma once

#include <string>

#include "command_line.h"

namespace tools {

// -e n "book": prints the page count.
std::string DjvusedPageCountArguments(const std::string& book);
// -f "script" "book": runs a script over the book.
std::string DjvusedScriptArguments(const std::string& script, const std::string& book);
// -e "select N;output-txt;" "book": prints the hidden text of page N (from 1).
std::string DjvusedPageTextArguments(int page, const std::string& book);
// -e "n;select A;output-txt;n;...;select B;output-txt;n" "book": prints the
// hidden text of pages A to B, each page's text between two lines holding the
// page count (a line that no text output can hold).
std::string DjvusedPageRangeTextArguments(int firstPage, int lastPage, const std::string& book);
// -e output-txt "book": prints the hidden text of every page, each page after a
// line `select "NAME" # page N` (see modes/book_text_split.h).
std::string DjvusedBookTextArguments(const std::string& book);
// -e "select;remove-txt;save" "book": removes all hidden text.
std::string DjvusedRemoveTextArguments(const std::string& book);

} // namespace tools
