// Waiting on the GUI thread without freezing it.
#pragma once

namespace tools {

class ParallelRuns;
class ToolWorker;

// Lets the GUI thread handle events for `milliseconds`, then returns: the
// "sleep" between two polls of a flag, during which the windows stay alive.
void PumpMessagesFor(int milliseconds);

// The same sleep between two looks at a tool worker, cut short the moment the
// worker ends, so that nobody waits out the rest of the interval for it.
void PumpMessagesWhileRunning(ToolWorker& worker, int milliseconds);

// The same for parallel runs: cut short the moment any of their jobs ends, and
// returns at once when they are idle (nothing runs or can start).
void PumpMessagesWhileRunning(ParallelRuns& runs, int milliseconds);

} // namespace tools
