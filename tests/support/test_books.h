// Real DjVu books made in the test from generated bilevel images with Debian's
// cjb2 and djvm, and the real djvused to burn and read back hidden text.
#pragma once

#include "tests/support/run_command.h"

#include <string>

namespace testsupport {

// Writes a bundled book of `pages` pages, each width x height pixels at `dpi`.
// Returns false (with a gtest failure) when the tools fail.
bool MakeDjvuBook(const std::string& path, int pages, int width = 1000, int height = 1400, int dpi = 300);

// Spoils the bilevel data of page `page` (from 1) of a book made by MakeDjvuBook,
// so that decoding that page fails while the book's directory stays readable.
void DamageDjvuPage(const std::string& book, int page);

// djvused -f script book
CommandResult BurnScript(const std::string& book, const std::string& scriptPath);

// The page's hidden text as djvused prints it ("select N; output-txt").
std::string PageText(const std::string& book, int page);

// Undoes djvused's octal escapes (\ooo and the usual C escapes) in its output.
std::string UnescapeDjvusedText(const std::string& text);

} // namespace testsupport
