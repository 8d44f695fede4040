/*
 * Picks one line out of a tool's output to explain a failure, and turns an errno value into the
 * system's text.
 */
#include "tools/djvused_reason.h"

#include <cstring>

namespace tools {
namespace {

// Long enough for any message djvused prints; a reason is one line of a message box.
constexpr std::size_t kReasonLimit = 300;

std::string_view Trimmed(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    return line;
}

} // namespace

std::string DjvusedReason(std::string_view output) {
    std::string_view last;
    std::size_t pos = 0;
    while (pos < output.size()) {
        std::size_t end = output.find('\n', pos);
        if (end == std::string_view::npos) end = output.size();
        std::string_view line = Trimmed(output.substr(pos, end - pos));
        pos = end + 1;
        // The first "*** " line wins over any later line. "Reading\n*** Cannot open\nbye" gives
        // "Cannot open".
        if (line.starts_with("*** ")) {
            last = line.substr(4);
            break;
        }
        // Blank lines never replace an earlier line, so trailing empty lines are skipped.
        if (!line.empty()) last = line;
    }
    // Longer lines are cut at 300 bytes, which may split a multibyte character.
    return std::string(last.substr(0, kReasonLimit));
}

std::string SystemReason(int error) {
    return std::strerror(error);
}

} // namespace tools
