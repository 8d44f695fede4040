/*
 * Matches file names against wildcard patterns in a single left-to-right pass. On a mismatch it
 * goes back to the most recent "*" and lets it take one more character. "?" and backtracking step
 * over a whole UTF-8 sequence, while literal bytes compare one by one.
 */
#include "engine/wildcard.h"

namespace engine {
namespace {

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Length of the UTF-8 sequence that starts at text[i] (1 for a stray byte).
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    auto lead = static_cast<unsigned char>(text[i]);
    // A lead byte below 0xC0 gives 1, up to 0xDF gives 2, up to 0xEF gives 3, and anything else
    // gives 4. A truncated sequence, or one with a bad trailing byte, counts as 1, so the scan
    // always moves forward.
    std::size_t n = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    for (std::size_t k = 1; k < n; ++k)
        if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

} // namespace

bool HasWildcard(std::string_view text) {
    return text.find_first_of("*?") != std::string_view::npos;
}

bool MatchWildcard(std::string_view pattern, std::string_view name) {
    std::size_t p = 0, n = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n += SequenceLength(name, n);
        } else if (p < pattern.size() && FoldAscii(pattern[p]) == FoldAscii(name[n])) {
            ++p;
            ++n;
        } else if (starP != std::string_view::npos) {
            // Let the last "*" swallow one more character and try again.
            p = starP + 1;
            // Example: pattern "a*c" against "abxc". The "c" fails on "b" and then on "x", with
            // starN moving to 2 and then 3, and then it matches the final "c", so the match
            // succeeds.
            starN += SequenceLength(name, starN);
            n = starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Once the name is used up, only trailing stars may be left in the pattern, so an empty name
    // matches only "", "*", "**" and so on.
    return p == pattern.size();
}

} // namespace engine
