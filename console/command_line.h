// quillet's command line: options and one input specification (or several work
// files) in any order.
#pragma once

#include "engine/conversion_job.h"

#include <string>

namespace console {

// Fills the job from the arguments; false when the command line cannot be
// read. An argument beginning with "--" ends parsing with false and is kept in
// longOption. The job is checked by the caller (CheckConversionJob).
bool ParseCommandLine(int argc, char** argv, engine::ConversionJob& job, std::string* longOption = nullptr);

// Banner and usage text on standard output.
void PrintUsage();
// The usage followed by the options added since (--help).
void PrintHelp();
// "quillet <version>" and the copyright line (--version).
void PrintVersion();

// The whole program: parse, convert, and the exit code.
int RunQuillet(int argc, char** argv);

} // namespace console
