// The one line of a failed tool run that says why it failed, for messages that
// name the file and the reason.
#pragma once

#include <string>
#include <string_view>

namespace tools {

// djvused's reason: the text of its first "*** " line; otherwise the last line
// that is not empty; "" for no output. At most a few hundred bytes.
std::string DjvusedReason(std::string_view output);

// The system's text for an errno value.
std::string SystemReason(int error);

} // namespace tools
