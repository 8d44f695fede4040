// Waiting on the GUI thread without freezing it.
#pragma once

namespace tools {

class ToolWorker;

// Lets the GUI thread handle events for `milliseconds`, then returns: the
// "sleep" between two polls of a flag, during which the windows stay alive.
void PumpMessagesFor(int milliseconds);

// The same sleep between two looks at a tool worker, cut short the moment the
// worker ends, so that nobody waits out the rest of the interval for it.
void PumpMessagesWhileRunning(ToolWorker& worker, int milliseconds);

} // namespace tools
