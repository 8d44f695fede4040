// quillet's command line: options and one input specification (or several work
// files) in any order.
#pragma once

#include <string>

namespace console {

// Fills the job options from the arguments; 1 when the command line is usable.
// An argument beginning with "--" ends parsing with 0 and is kept in longOption.
int ParseCommandLine(int argc, char** argv, std::string* longOption = nullptr);

// Banner and usage text on standard output.
void PrintUsage();
// The usage followed by the options added since (--help).
void PrintHelp();
// "quillet <version>" and the copyright line (--version).
void PrintVersion();

// The whole program: parse, convert, and the exit code.
int RunQuillet(int argc, char** argv);

} // namespace console
