// Writes to the outputs of a conversion run (the script, the HTML page, the
// picture dump, the image names, the test report and messages), each checked.
// The first failure is kept with the output's name and the system's reason, so
// that the driver ends the run with a message and a result of its own instead of
// reporting success over lost output.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

struct OutputFailure {
    std::string name; // "standard output", or the file's path in quotes
    int error = 0;    // errno of the failed call
};

// Names a stream for the failure message; standard output and standard error
// need no name. A closed stream's name is forgotten by CloseOutput.
void NameOutput(std::FILE* stream, const std::string& path);

// Each returns false (and records the first failure) when the stream reports an
// error; a null stream takes nothing and succeeds.
bool WriteOutput(std::FILE* stream, std::string_view bytes);
bool PrintOutput(std::FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));
bool PrintOutputV(std::FILE* stream, const char* format, va_list args);
bool FlushOutput(std::FILE* stream);
// Flushes and closes the stream unless it is standard output or standard error
// (those are only flushed); the stream becomes null either way.
bool CloseOutput(std::FILE*& stream);

// Whether anything was written to the stream since StartOutputRun.
bool OutputWritten(std::FILE* stream);

// The first failure since StartOutputRun, or null.
const OutputFailure* FirstOutputFailure();
// Failed calls since StartOutputRun (a writer compares it with its own start).
int OutputFailureCount();

// Starts a run: no failure, no names, nothing written.
void StartOutputRun();

} // namespace engine
