// The "Processing..." dialog in which every conversion of a FineReader project
// runs: an optional test pass, the error list that receives the engine's
// messages, then the conversion pass, with a progress bar and Stop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {
class Dialog;
}

namespace modes {

class ConversionProgress;

// Runs the dialog modally. firstPosition/lastPosition: 1-based positions in the
// project's sorted work-file listing (0: no limit). testOnly is only set with
// testBefore. The skip list and the HTML flag reach the conversion pass only.
// *result is 0 when the run went through, 1 when it failed (or, after a Stop in
// the test pass, the number of listed lines). Returns 1 when the user left with
// Exit or the run was stopped, else 0; callers go on only when both are 0.
int RunConversionDialog(platform::Dialog* owner, const std::string& fileLine, int firstPosition,
                        int lastPosition, int testBefore, int testOnly, int* result, int skipCount,
                        const uint16_t* skipList, int html);

// The same for a conversion pass the caller runs (no test pass): `pass` reports
// through the progress it is given, which the dialog shows, and returns the
// engine's result.
int RunConversionDialog(platform::Dialog* owner, const std::string& fileLine,
                        const std::function<int(ConversionProgress&)>& pass, int* result);

// The pages (work files) the last pass of the last run went through.
int LastRunPages();

// The engine's callbacks while the dialog is open (no effect otherwise).
// AddErrorLine turns line feeds into blanks in place and lists the text.
void AddErrorLine(char* text);
void SetPageTotal(int total);
int StepPage(); // 0 once Stop was pressed

} // namespace modes
