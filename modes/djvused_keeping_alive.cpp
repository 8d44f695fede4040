#include "djvused_keeping_alive.h"

#include "message_pump.h"
#include "pump_wait.h"
#include "tool_location.h"
#include "tool_worker.h"

namespace modes {
namespace {

// How often the GUI thread looks whether the worker has ended.
constexpr int kPollMilliseconds = 5;

} // namespace

int RunDjvusedKeepingAlive(const std::string& arguments, std::size_t outputLimit,
                           std::optional<std::string>& output) {
    gui::PumpMessages();
    if (tools::StartToolWorker(tools::DjvusedDirectory(), tools::kDjvusedProgram, arguments, &output,
                               outputLimit)) {
        while (tools::bWorkerRunning.load(std::memory_order_acquire))
            tools::PumpMessagesFor(kPollMilliseconds);
        tools::JoinToolWorker();
    }
    gui::PumpMessages();
    return tools::nWorkerResult.load(std::memory_order_acquire);
}

} // namespace modes
