// Where a conversion's messages, progress and stop requests go: the caller
// passes one sink to the driver, which hands it on to the readers. The console
// writes to a stream (StreamSink); the desktop program lists the messages in its
// progress dialog, shows failures to start in a box and lets Stop end the run.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <string>

namespace engine {

class OutputRecord;

class ConversionSink {
  public:
    virtual ~ConversionSink() = default;

    // One message as the engine formats it (it may begin with a line feed).
    virtual void Message(const std::string& text) = 0;
    // A run that cannot start: the output cannot be created, no input matched.
    virtual void Failure(const std::string& text) { Message("\n" + text); }
    // A write of the run's output failed; this is the run's last message.
    // onStandardOutput: the failed output is standard output.
    virtual void OutputFailure(const std::string& text, bool /*onStandardOutput*/) { Message(text); }
    // Before the first file with (0, files), then before each file with its
    // 1-based number.
    virtual void Progress(int /*file*/, int /*files*/) {}
    // Asked after each Progress but the first: true ends the run there.
    virtual bool Cancelled() { return false; }

    // printf-style Message.
    void Report(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // The output record of the run under way, set by the driver while the run
    // lasts (null otherwise): a sink that writes its messages to a stream writes
    // them through it, so that a failed message fails the run like any output.
    void SetOutputRecord(OutputRecord* record) { outputRecord_ = record; }

  protected:
    OutputRecord* RunOutputRecord() const { return outputRecord_; }

  private:
    OutputRecord* outputRecord_ = nullptr;
};

// vsnprintf into a string of any length.
std::string FormatText(const char* format, va_list args);

// A message as one line of a list: at most 399 characters, line feeds as blanks.
std::string OneLine(const std::string& text);

// The console's sink: each message written to a stream and flushed; the failure
// of standard output is told on standard error when messages go to standard output.
class StreamSink : public ConversionSink {
  public:
    explicit StreamSink(std::FILE* stream) : stream_(stream) {}
    void Message(const std::string& text) override;
    void OutputFailure(const std::string& text, bool onStandardOutput) override;

  private:
    void Write(std::FILE* stream, const std::string& text);

    std::FILE* stream_;
};

} // namespace engine
