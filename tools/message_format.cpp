/*
 * Fills "%s", "%d" and "%%" in a message text from a list of strings, in order, and leaves every
 * other "%" as it stands.
 */
#include "tools/message_format.h"

namespace tools {

namespace {

template <typename Values> std::string Format(const std::string& format, const Values& values) {
    std::string text;
    auto next = values.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A "%" at the very end is copied as it is.
        if (format[i] != '%' || i + 1 >= format.size()) {
            text += format[i];
            continue;
        }
        const char kind = format[i + 1];
        if (kind == '%') {
            text += '%';
            ++i;
        } else if (kind == 's' || kind == 'd') {
            // Extra conversions beyond the values give nothing. "%s of %d%%" with {"3","7"} gives
            // "3 of 7%".
            if (next != values.end()) text += *next++;
            ++i;
        } else {
            // The next character is not skipped, so "%x" comes out as "%x".
            text += '%';
        }
    }
    return text;
}

} // namespace

std::string FormatMessage(const std::string& format, std::initializer_list<std::string> values) {
    return Format(format, values);
}

std::string FormatMessage(const std::string& format, const std::vector<std::string>& values) {
    return Format(format, values);
}

} // namespace tools
