// Comparing texts without regard to ASCII letter case (other bytes as they are).
#pragma once

#include <string_view>

namespace engine {

inline char FoldAsciiCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (FoldAsciiCase(text[i]) != FoldAsciiCase(prefix[i])) return false;
    return true;
}

} // namespace engine
