#include "message_format.h"

namespace tools {

std::string FormatMessage(const std::string& format, std::initializer_list<std::string> values) {
    std::string text;
    auto next = values.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 >= format.size()) {
            text += format[i];
            continue;
        }
        const char kind = format[i + 1];
        if (kind == '%') {
            text += '%';
            ++i;
        } else if (kind == 's' || kind == 'd') {
            if (next != values.end()) text += *next++;
            ++i;
        } else {
            text += '%';
        }
    }
    return text;
}

} // namespace tools
