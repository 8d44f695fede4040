/*
 * Splits a command text into arguments by the Windows C runtime rules and quotes single arguments
 * so that splitting gives them back unchanged. Both functions treat a run of backslashes as a unit
 * whose meaning depends on whether a double quote follows it.
 */
#include "command_line.h"

namespace tools {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::vector<std::string> SplitCommandLine(std::string_view text) {
    std::vector<std::string> args;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (true) {
        while (i < n && IsBlank(text[i])) ++i;
        if (i >= n) break;

        std::string arg;
        bool quoted = false;
        // Inside a quoted run blanks belong to the argument, so `"a b"` gives one argument, a b.
        while (i < n && (quoted || !IsBlank(text[i]))) {
            if (text[i] == '\\') {
                std::size_t slashes = 0;
                while (i < n && text[i] == '\\') ++slashes, ++i;
                if (i < n && text[i] == '"') {
                    arg.append(slashes / 2, '\\');
                    if (slashes % 2 == 1) {
                        arg += '"';
                        ++i;
                    }
                    // An even run leaves the quote to toggle the quoted run below.
                } else {
                    arg.append(slashes, '\\');
                }
                continue;
            }
            if (text[i] == '"') {
                // Two quotes inside a quoted run give one literal quote and leave the run open.
                if (quoted && i + 1 < n && text[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            arg += text[i++];
        }
        args.push_back(std::move(arg));
    }
    return args;
}

// Example: `a\"b` becomes `"a\\\"b"`, and a trailing backslash as in `C:\d\` becomes `"C:\d\\"`,
// so the closing quote is never escaped.
std::string QuoteArgument(std::string_view text) {
    std::string out = "\"";
    std::size_t slashes = 0;
    for (char c : text) {
        if (c == '\\') {
            ++slashes;
            continue;
        }
        if (c == '"') {
            // Backslashes before a quote are doubled, then the quote is escaped.
            out.append(slashes * 2 + 1, '\\');
            out += '"';
        } else {
            out.append(slashes, '\\');
            out += c;
        }
        slashes = 0;
    }
    // Backslashes before the closing quote are doubled too.
    out.append(slashes * 2, '\\');
    out += '"';
    return out;
}

} // namespace tools
