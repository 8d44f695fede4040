// Command lines for outside programs. The system builds each tool's command line
// as one text; here it is split into arguments by the rules of the Windows C
// runtime, and paths are quoted so that they come back out as single arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tools {

// Splits an argument text the way the Windows C runtime builds argv: blanks and
// tabs separate arguments outside double quotes; 2n backslashes before a quote give
// n backslashes and the quote opens or closes a quoted run; 2n+1 backslashes before
// a quote give n backslashes and a literal quote; other backslashes are literal;
// inside a quoted run, two quotes give one literal quote.
std::vector<std::string> SplitCommandLine(std::string_view text);

// Double-quotes a path so that SplitCommandLine gives it back unchanged as one
// argument. For a path without double quotes or backslashes this is simply
// "path", the form the tools' command lines are written with.
std::string QuoteArgument(std::string_view text);

} // namespace tools
