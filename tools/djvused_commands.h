// The argument vectors of every djvused run (the program path not included).
#pragma once

#include <string>
#include <vector>

namespace tools {

// -e n book: prints the page count.
std::vector<std::string> DjvusedPageCountArguments(const std::string& book);
// -f script book: runs a script over the book.
std::vector<std::string> DjvusedScriptArguments(const std::string& script, const std::string& book);
// -e "select N;output-txt;" book: prints the hidden text of page N (from 1).
std::vector<std::string> DjvusedPageTextArguments(int page, const std::string& book);
// -e "n;select A;output-txt;n;...;select B;output-txt;n" book: prints the
// hidden text of pages A to B, each page's text between two lines holding the
// page count (a line that no text output can hold).
std::vector<std::string> DjvusedPageRangeTextArguments(int firstPage, int lastPage, const std::string& book);
// -e output-txt book: prints the hidden text of every page, each page after a
// line `select "NAME" # page N` (see modes/book_text_split.h).
std::vector<std::string> DjvusedBookTextArguments(const std::string& book);
// -e "select;remove-txt;save" book: removes all hidden text.
std::vector<std::string> DjvusedRemoveTextArguments(const std::string& book);

} // namespace tools
