// Appending numbers to an in-memory file in either byte order.
#pragma once

#include <cstdint>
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

} // namespace djvudecode
