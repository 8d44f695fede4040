/*
 * Moves the parallel-jobs setting between the settings file and a dialog's spin box.
 */
#include "gui/parallel_jobs_field.h"

#include "gui/platform/dialog.h"
#include "gui/settings.h"

namespace gui {

void ShowParallelJobs(platform::Dialog& page, int id) {
    ReadParallelSetting();
    page.setInt(id, ParallelJobs());
}

int KeepParallelJobs(const platform::Dialog& page, int id) {
    bool ok = false;
    const int shown = page.intValue(id, &ok);
    // Unreadable box text keeps the old setting, which is still written back.
    if (ok) SetParallelJobs(shown);
    WriteParallelSetting();
    return ParallelJobs();
}

} // namespace gui
