// Comparing texts without regard to ASCII letter case (other bytes as they are).
#pragma once

#include <string_view>

namespace engine {

inline char FoldAsciiCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Byte-wise comparison with ASCII letters folded to lower case: < 0, 0 or > 0.
inline int CompareIgnoringAsciiCase(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const int d =
            static_cast<unsigned char>(FoldAsciiCase(a[i])) - static_cast<unsigned char>(FoldAsciiCase(b[i]));
        if (d != 0) return d;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

inline bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (FoldAsciiCase(text[i]) != FoldAsciiCase(prefix[i])) return false;
    return true;
}

} // namespace engine
