// quillet's command line: options and one input specification in any order.
#pragma once

namespace console {

// Fills the job options from the arguments; 1 when the command line is usable.
int ParseCommandLine(int argc, char** argv);

// Banner and usage text on standard output.
void PrintUsage();

// The whole program: parse, convert, and the exit code.
int RunQuillet(int argc, char** argv);

} // namespace console
