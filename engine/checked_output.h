// Writes to the outputs of a conversion run (the script, the HTML page, the
// picture dump, the image names, the test report and messages), each checked.
// One OutputRecord belongs to one run: it keeps the first failure with the
// output's name and the system's reason, so that the driver ends the run with a
// message and a result of its own instead of reporting success over lost output.
// Writes go through it on the run's own thread only.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct OutputFailure {
    std::string name; // "standard output", or the file's path in quotes
    int error = 0;    // errno of the failed call
};

class OutputRecord {
  public:
    // Names a stream for the failure message; standard output and standard
    // error need no name. A closed stream's name is forgotten by Close.
    void Name(std::FILE* stream, const std::string& path);

    // Each returns false (and records the first failure) when the stream
    // reports an error; a null stream takes nothing and succeeds.
    bool Write(std::FILE* stream, std::string_view bytes);
    bool Print(std::FILE* stream, const char* format, ...) __attribute__((format(printf, 3, 4)));
    bool PrintV(std::FILE* stream, const char* format, va_list args);
    bool Flush(std::FILE* stream);
    // Flushes and closes the stream unless it is standard output or standard
    // error (those are only flushed); the stream becomes null either way.
    bool Close(std::FILE*& stream);

    // Whether anything was written to the stream through this record.
    bool Written(std::FILE* stream) const;

    // The first failure, or null.
    const OutputFailure* FirstFailure() const { return failure_ ? &*failure_ : nullptr; }
    // Failed calls so far (a writer compares it with its own start).
    int FailureCount() const { return failureCount_; }

  private:
    std::string NameOf(std::FILE* stream) const;
    void Forget(std::FILE* stream);
    bool Record(const std::string& name, int error);
    void NoteWritten(std::FILE* stream);

    std::vector<std::pair<std::FILE*, std::string>> names_;
    std::optional<OutputFailure> failure_;
    std::vector<std::FILE*> written_;
    int failureCount_ = 0;
};

} // namespace engine
