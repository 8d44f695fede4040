// The converter's messages in the interface's language. The engine writes them
// in English (quillet prints them as they are); the desktop program puts each
// known phrase into the language pack's words before it shows a message, and
// leaves names, numbers and offsets as they stand.
#pragma once

#include <string>

namespace modes {

std::string LocalEngineText(const std::string& text);

} // namespace modes
