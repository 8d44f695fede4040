// Keeps windows alive during long work on the GUI thread.
#pragma once

namespace gui {

// Handles every event waiting in the queue, then returns 0. Any handler may
// run inside it (a Stop button sets its flag this way).
int PumpMessages();

} // namespace gui
