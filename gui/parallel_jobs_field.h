// The "Parallel jobs" spin box of the pages that run tools: it shows the setting
// and hands the number chosen to the page's run.
#pragma once

namespace platform {
class Dialog;
}

namespace gui {

// Reads the setting and shows it in the spin box `id`.
void ShowParallelJobs(platform::Dialog& page, int id);
// Takes the spin box's number into the setting, writes the settings file and
// returns it: the number of tool runs the page starts at once.
int KeepParallelJobs(const platform::Dialog& page, int id);

} // namespace gui
