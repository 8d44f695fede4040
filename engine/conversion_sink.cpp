/*
 * Formats sink messages and writes the console's messages through the run's OutputRecord when one
 * is attached, so a failed message fails the run.
 */
#include "engine/conversion_sink.h"

#include "engine/checked_output.h"

#include <cstdarg>
#include <vector>

namespace engine {

std::string FormatText(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // A first vsnprintf on a copy measures the text, since args can be walked only once. The
    // second formats into a buffer one byte larger for the terminator.
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> text(size > 0 ? static_cast<std::size_t>(size) + 1 : 1, '\0');
    if (size > 0) std::vsnprintf(text.data(), text.size(), format, args);
    return std::string(text.data(), size > 0 ? static_cast<std::size_t>(size) : 0);
}

void ConversionSink::Report(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatText(format, args);
    va_end(args);
    Message(text);
}

std::string OneLine(const std::string& text) {
    std::string line = text.substr(0, 399);
    if (const std::size_t end = line.find('\0'); end != std::string::npos) line.resize(end);
    for (char& c : line)
        if (c == '\n') c = ' ';
    return line;
}

// Outside a run a failed message has no run to fail: it goes to a record of its own.
void StreamSink::Write(std::FILE* stream, const std::string& text) {
    OutputRecord own;
    OutputRecord& record = RunOutputRecord() != nullptr ? *RunOutputRecord() : own;
    record.Write(stream, text);
    record.Flush(stream);
}

void StreamSink::Message(const std::string& text) {
    Write(stream_, text);
}

void StreamSink::OutputFailure(const std::string& text, bool onStandardOutput) {
    // When standard output itself failed and messages go there, the report goes to standard error
    // instead, where it can still appear.
    std::FILE* out = onStandardOutput && stream_ != stderr ? stderr : stream_;
    Write(out, text);
}

} // namespace engine
