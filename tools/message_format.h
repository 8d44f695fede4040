// Fills a message text that may come from a language pack. Only "%s" (and "%d",
// for a number passed as text) take the next value and "%%" gives "%"; any other
// "%" stays as it is, so a text with stray conversions cannot read past its values.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace tools {

std::string FormatMessage(const std::string& format, std::initializer_list<std::string> values);
std::string FormatMessage(const std::string& format, const std::vector<std::string>& values);

} // namespace tools
