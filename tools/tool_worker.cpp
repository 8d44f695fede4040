#include "tool_worker.h"

#include "process_runner.h"

#include <memory>
#include <pthread.h>
#include <vector>

namespace tools {

std::atomic<int> bWorkerRunning{0};
std::atomic<int> nWorkerResult{0};

namespace {

struct WorkerBlock {
    std::string directory, program;
    std::vector<std::string> arguments;
    std::optional<std::string>* output;
    std::size_t outputLimit;
    bool* outputCut;
};

pthread_t worker;
bool workerStarted = false;
std::atomic<ToolWorkerEndedHook> endedHook{nullptr};

void* WorkerBody(void* argument) {
    std::unique_ptr<WorkerBlock> block(static_cast<WorkerBlock*>(argument));
    int result = fnStartDjvUsed(block->directory, block->program, block->arguments, *block->output,
                                block->outputLimit, block->outputCut);
    // The result (and the output) are written before the flag clears; the GUI
    // thread reads them only after it has seen the flag clear.
    nWorkerResult.store(result, std::memory_order_release);
    // Sequentially consistent, as the waiter's setting of the hook and reading of
    // the flag are: either the waiter sees the flag clear or this sees its hook.
    bWorkerRunning.store(0);
    if (ToolWorkerEndedHook hook = endedHook.load()) hook();
    return nullptr;
}

} // namespace

bool StartToolWorker(const std::string& directory, const std::string& program,
                     const std::vector<std::string>& arguments, std::optional<std::string>* output,
                     std::size_t outputLimit, bool* outputCut) {
    auto block = std::make_unique<WorkerBlock>(
        WorkerBlock{directory, program, arguments, output, outputLimit, outputCut});
    bWorkerRunning.store(1, std::memory_order_release);

    pthread_attr_t attributes;
    bool started = pthread_attr_init(&attributes) == 0;
    if (started) {
        started = pthread_attr_setstacksize(&attributes, kWorkerStackSize) == 0 &&
                  pthread_create(&worker, &attributes, WorkerBody, block.get()) == 0;
        pthread_attr_destroy(&attributes);
    }
    if (!started) {
        // Without this the caller would wait for a worker that never ran.
        nWorkerResult.store(kToolFault, std::memory_order_release);
        bWorkerRunning.store(0, std::memory_order_release);
        return false;
    }
    block.release(); // the worker owns it now
    workerStarted = true;
    return true;
}

void SetToolWorkerEndedHook(ToolWorkerEndedHook hook) {
    endedHook.store(hook);
}

void JoinToolWorker() {
    if (!workerStarted) return;
    pthread_join(worker, nullptr);
    workerStarted = false;
}

} // namespace tools
