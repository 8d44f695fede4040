/*
 * Checks a djvused script in one pass, tracking parenthesis depth and whether the scan is inside a
 * quoted string. Each opening page, line, word or char expression has its four numbers parsed by
 * ReadBox and range-checked, and the first fault found is returned with its offset.
 */
#include "tests/support/script_shape.h"

#include <cctype>
#include <cstdlib>

namespace testsupport {
namespace {

std::string At(std::size_t offset, const std::string& what) {
    return what + " at offset " + std::to_string(offset);
}

// The four numbers after a zone's name; false when they are not there.
bool ReadBox(std::string_view script, std::size_t& i, long box[4]) {
    // Each number is optional spaces, an optional minus and digits; an empty number, a lone minus
    // or more than 11 characters fails. Negative values pass here and are rejected by the caller's
    // range check.
    for (int k = 0; k < 4; ++k) {
        while (i < script.size() && script[i] == ' ') ++i;
        std::size_t start = i;
        if (i < script.size() && script[i] == '-') ++i;
        while (i < script.size() && std::isdigit(static_cast<unsigned char>(script[i]))) ++i;
        if (i == start || (i == start + 1 && script[start] == '-') || i - start > 11) return false;
        box[k] = std::strtol(std::string(script.substr(start, i - start)).c_str(), nullptr, 10);
    }
    return true;
}

} // namespace

std::string ScriptShapeFault(std::string_view script) {
    int depth = 0;
    bool inString = false;
    bool lineStart = true;
    for (std::size_t i = 0; i < script.size(); ++i) {
        const char c = script[i];
        if (inString) {
            // A backslash skips the next character, so an escaped quote does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            else if (c == '\n')
                return At(i, "line end inside a string");
            continue;
        }
        if (lineStart && depth != 0) {
            // The end of the expression text, or a command, while a page is open.
            std::string_view rest = script.substr(i, script.find('\n', i) - i);
            if (rest == "." || rest.starts_with("select") || rest == "save") return At(i, "page left open");
        }
        // Set after the check above, so that check sees whether the current character begins a
        // line.
        lineStart = c == '\n';
        if (c == '"') {
            inString = true;
        } else if (c == ')') {
            if (--depth < 0) return At(i, "unbalanced \")\"");
        } else if (c == '(') {
            ++depth;
            std::size_t j = i + 1;
            while (j < script.size() && std::isalpha(static_cast<unsigned char>(script[j]))) ++j;
            const std::string_view kind = script.substr(i + 1, j - i - 1);
            // Other parenthesised kinds still count toward depth but have no box to check.
            if (kind != "page" && kind != "line" && kind != "word" && kind != "char") continue;
            long box[4];
            if (!ReadBox(script, j, box)) return At(i, "zone without four numbers");
            for (long v : box)
                if (v < 0 || v > 32767) return At(i, "coordinate " + std::to_string(v) + " outside 0..32767");
            if (box[0] == box[2] || box[1] == box[3]) return At(i, "empty " + std::string(kind) + " box");
            // Resumes after the last coordinate; the loop's ++i then lands on j.
            i = j - 1;
        }
    }
    if (inString) return "unterminated string";
    if (depth != 0) return "page left open at the end";
    return {};
}

} // namespace testsupport
