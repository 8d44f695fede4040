// File-name wildcards: "*" stands for any run of characters, "?" for exactly one
// character (one UTF-8 sequence); ASCII letters match without regard to case.
#pragma once

#include <string_view>

namespace engine {

bool HasWildcard(std::string_view text);
bool MatchWildcard(std::string_view pattern, std::string_view name);

} // namespace engine
