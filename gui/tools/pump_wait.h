// Waiting on the GUI thread without freezing it.
#pragma once

namespace tools {

// Lets the GUI thread handle events for `milliseconds`, then returns: the
// "sleep" between two polls of a flag, during which the windows stay alive.
void PumpMessagesFor(int milliseconds);

} // namespace tools
