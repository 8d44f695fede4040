/*
 * Implements OutputRecord's checked calls: each clears errno, calls the C stream function and
 * checks both its result and the stream's error flag. Any failure goes to Record, which counts it
 * and keeps only the first, named by NameOf. Close forgets a stream's name before fclose, so a
 * later stream at the same address does not inherit it.
 */
#include "engine/checked_output.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>

namespace engine {

std::string OutputRecord::NameOf(std::FILE* stream) const {
    if (stream == stdout) return "standard output";
    if (stream == stderr) return "standard error";
    for (const auto& [named, name] : names_)
        if (named == stream) return name;
    return "an output file";
}

void OutputRecord::Forget(std::FILE* stream) {
    std::erase_if(names_, [stream](const auto& entry) { return entry.first == stream; });
}

// Keeps the first failure only: later ones are its consequences.
bool OutputRecord::Record(const std::string& name, int error) {
    ++failureCount_;
    // A zero errno is stored as EIO, so the failure message always has a system reason to print.
    if (!failure_) failure_ = OutputFailure{name, error != 0 ? error : EIO};
    return false;
}

void OutputRecord::NoteWritten(std::FILE* stream) {
    if (std::find(written_.begin(), written_.end(), stream) == written_.end()) written_.push_back(stream);
}

void OutputRecord::Name(std::FILE* stream, const std::string& path) {
    if (stream == nullptr) return;
    Forget(stream);
    names_.emplace_back(stream, "\"" + path + "\"");
}

bool OutputRecord::Write(std::FILE* stream, std::string_view bytes) {
    if (stream == nullptr || bytes.empty()) return true;
    NoteWritten(stream);
    // errno is cleared first because the call need not set it, and a leftover value from an
    // earlier call would otherwise be reported as this failure's reason.
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size() || std::ferror(stream))
        return Record(NameOf(stream), errno);
    return true;
}

bool OutputRecord::Print(std::FILE* stream, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const bool ok = PrintV(stream, format, args);
    va_end(args);
    return ok;
}

bool OutputRecord::PrintV(std::FILE* stream, const char* format, va_list args) {
    if (stream == nullptr) return true;
    NoteWritten(stream);
    errno = 0;
    if (std::vfprintf(stream, format, args) < 0 || std::ferror(stream)) return Record(NameOf(stream), errno);
    return true;
}

bool OutputRecord::Flush(std::FILE* stream) {
    if (stream == nullptr) return true;
    errno = 0;
    if (std::fflush(stream) != 0 || std::ferror(stream)) return Record(NameOf(stream), errno);
    return true;
}

bool OutputRecord::Close(std::FILE*& stream) {
    if (stream == nullptr) return true;
    std::FILE* closing = stream;
    // The caller's pointer is nulled before any flush or close, so even a failed close leaves no
    // handle to use or close twice.
    stream = nullptr;
    if (closing == stdout || closing == stderr) return Flush(closing);
    bool ok = Flush(closing);
    // The name is taken before Forget erases it, so a failing fclose is still reported with the
    // file's path.
    const std::string name = NameOf(closing);
    Forget(closing);
    errno = 0;
    // After a failed flush the fclose failure is not recorded again; ok is already false.
    if (std::fclose(closing) != 0 && ok) ok = Record(name, errno);
    return ok;
}

bool OutputRecord::Written(std::FILE* stream) const {
    return std::find(written_.begin(), written_.end(), stream) != written_.end();
}

} // namespace engine
