// Runs a real program (no shell) and collects its exit code and output.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct CommandResult {
    int exitCode = -1;  // -1 when the program could not be started or was killed
    std::string out;    // standard output
    std::string err;    // standard error
};

// args[0] is looked up on PATH unless it contains "/". `input` is fed to standard input.
CommandResult RunCommand(const std::vector<std::string>& args, const std::string& input = {},
                         const std::string& workingDir = {});

} // namespace testsupport
