#include "engine/checked_output.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <optional>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct OutputState {
    std::vector<std::pair<std::FILE*, std::string>> names;
    std::optional<OutputFailure> failure;
    std::vector<std::FILE*> written;
    int failureCount = 0;
};

OutputState& State() {
    static OutputState state;
    return state;
}

std::string NameOf(std::FILE* stream) {
    if (stream == stdout) return "standard output";
    if (stream == stderr) return "standard error";
    for (const auto& [named, name] : State().names)
        if (named == stream) return name;
    return "an output file";
}

void Forget(std::FILE* stream) {
    auto& names = State().names;
    std::erase_if(names, [stream](const auto& entry) { return entry.first == stream; });
}

// Keeps the first failure only: later ones are its consequences.
bool Record(const std::string& name, int error) {
    ++State().failureCount;
    if (!State().failure) State().failure = OutputFailure{name, error != 0 ? error : EIO};
    return false;
}

bool Record(std::FILE* stream, int error) {
    return Record(NameOf(stream), error);
}

void NoteWritten(std::FILE* stream) {
    auto& written = State().written;
    if (std::find(written.begin(), written.end(), stream) == written.end()) written.push_back(stream);
}

} // namespace

void NameOutput(std::FILE* stream, const std::string& path) {
    if (stream == nullptr) return;
    Forget(stream);
    State().names.emplace_back(stream, "\"" + path + "\"");
}

bool WriteOutput(std::FILE* stream, std::string_view bytes) {
    if (stream == nullptr || bytes.empty()) return true;
    NoteWritten(stream);
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size() || std::ferror(stream))
        return Record(stream, errno);
    return true;
}

bool PrintOutput(std::FILE* stream, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const bool ok = PrintOutputV(stream, format, args);
    va_end(args);
    return ok;
}

bool PrintOutputV(std::FILE* stream, const char* format, va_list args) {
    if (stream == nullptr) return true;
    NoteWritten(stream);
    errno = 0;
    if (std::vfprintf(stream, format, args) < 0 || std::ferror(stream)) return Record(stream, errno);
    return true;
}

bool FlushOutput(std::FILE* stream) {
    if (stream == nullptr) return true;
    errno = 0;
    if (std::fflush(stream) != 0 || std::ferror(stream)) return Record(stream, errno);
    return true;
}

bool CloseOutput(std::FILE*& stream) {
    if (stream == nullptr) return true;
    std::FILE* closing = stream;
    stream = nullptr;
    if (closing == stdout || closing == stderr) return FlushOutput(closing);
    bool ok = FlushOutput(closing);
    const std::string name = NameOf(closing);
    Forget(closing);
    errno = 0;
    if (std::fclose(closing) != 0 && ok) ok = Record(name, errno);
    return ok;
}

bool OutputWritten(std::FILE* stream) {
    const auto& written = State().written;
    return std::find(written.begin(), written.end(), stream) != written.end();
}

const OutputFailure* FirstOutputFailure() {
    return State().failure ? &*State().failure : nullptr;
}

int OutputFailureCount() {
    return State().failureCount;
}

void StartOutputRun() {
    State().failure.reset();
    State().failureCount = 0;
    State().names.clear();
    State().written.clear();
}

} // namespace engine
