#include "djvused_keeping_alive.h"

#include "message_pump.h"
#include "pump_wait.h"
#include "tool_location.h"
#include "tool_worker.h"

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
    if (tools::StartToolWorker(directory, program, arguments, &output, outputLimit, outputCut)) {
        while (tools::bWorkerRunning.load(std::memory_order_acquire))
            tools::PumpMessagesWhileWorkerRuns(kPollMilliseconds);
        tools::JoinToolWorker();
    }
    gui::PumpMessages();
    return tools::nWorkerResult.load(std::memory_order_acquire);
}

int RunDjvusedKeepingAlive(const std::vector<std::string>& arguments, std::size_t outputLimit,
                           std::optional<std::string>& output, bool* outputCut) {
    return RunToolKeepingAlive(tools::DjvusedDirectory(), tools::kDjvusedProgram, arguments, outputLimit,
                               output, outputCut);
}

} // namespace modes
