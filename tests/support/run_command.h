// Runs a real program (no shell) and collects its exit code and output.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct CommandResult {
    int exitCode = -1;     // -1 when the program could not be started or was killed
    std::string out;       // standard output
    std::string err;       // standard error
    bool timedOut = false; // killed after the options' timeout
};

struct CommandOptions {
    std::string input;      // fed to standard input
    std::string workingDir; // empty: the current one
    // Standard output goes to this file (opened for writing, not truncated, so
    // that a device such as /dev/full can be named) instead of being collected.
    std::string stdoutPath;
    bool closeStdout = false; // the program starts with standard output closed
    int timeoutSeconds = 0;   // 0: wait for as long as it runs
};

// args[0] is looked up on PATH unless it contains "/". `input` is fed to standard input.
CommandResult RunCommand(const std::vector<std::string>& args, const std::string& input = {},
                         const std::string& workingDir = {});
CommandResult RunCommand(const std::vector<std::string>& args, const CommandOptions& options);

} // namespace testsupport
