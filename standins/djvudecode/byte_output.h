// Appending numbers to a buffer in either byte order, and writing it out.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace djvudecode {

inline void PutLittle16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
inline void PutLittle32(std::string& out, std::uint32_t v) {
    PutLittle16(out, v & 0xFFFF);
    PutLittle16(out, v >> 16);
}
inline void PutBig16(std::string& out, std::uint32_t v) {
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>(v & 0xFF);
}
inline void PutBig32(std::string& out, std::uint32_t v) {
    PutBig16(out, v >> 16);
    PutBig16(out, v & 0xFFFF);
}

// Writes the buffer and empties it; false when the stream failed.
inline bool Flush(std::string& out, std::FILE* file) {
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    out.clear();
    return written && !std::ferror(file);
}

} // namespace djvudecode
