#include "modes/djvused_keeping_alive.h"

#include "gui/message_pump.h"
#include "gui/tools/pump_wait.h"
#include "tools/tool_location.h"
#include "tools/tool_worker.h"

#include <utility>

namespace modes {
namespace {

// The longest the GUI thread waits before it looks again whether the worker has
// ended; the wait ends at once when the worker does.
constexpr int kPollMilliseconds = 100;

} // namespace

int RunToolKeepingAlive(const std::string& directory, const std::string& program,
                        const std::vector<std::string>& arguments, std::size_t outputLimit,
                        std::optional<std::string>& output, bool* outputCut) {
    gui::PumpMessages();
    tools::ToolWorker worker(tools::ToolRun{directory, program, arguments, outputLimit});
    if (worker.Start()) {
        while (worker.Running()) tools::PumpMessagesWhileRunning(worker, kPollMilliseconds);
        worker.Join();
    }
    gui::PumpMessages();
    tools::ToolResult result = worker.TakeResult();
    output = std::move(result.output);
    if (outputCut) *outputCut = result.outputCut;
    return result.code;
}

int RunDjvusedKeepingAlive(const std::vector<std::string>& arguments, std::size_t outputLimit,
                           std::optional<std::string>& output, bool* outputCut) {
    return RunToolKeepingAlive(tools::DjvusedDirectory(), tools::kDjvusedProgram, arguments, outputLimit,
                               output, outputCut);
}

} // namespace modes
