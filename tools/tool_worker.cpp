#include "tools/tool_worker.h"

#include "tools/process_runner.h"

#include <utility>

namespace tools {

ToolWorker::ToolWorker(ToolRun run) : run_(std::move(run)) {}

ToolWorker::~ToolWorker() {
    if (Running()) Cancel();
    Join();
}

void* ToolWorker::Body(void* self) {
    auto* worker = static_cast<ToolWorker*>(self);
    worker->result_ = RunTool(worker->run_, &worker->cancel_);
    // The result is written before the flag clears; a waiter reads it only after
    // it has seen the flag clear. The hook is called under its lock, so that a
    // waiter that takes its hook back is never called after that.
    std::lock_guard guard(worker->hookLock_);
    worker->running_.store(false);
    if (worker->endedHook_) worker->endedHook_();
    return nullptr;
}

bool ToolWorker::Start() {
    if (started_) return false;
    result_ = ToolResult{};
    running_.store(true);

    pthread_attr_t attributes;
    bool started = pthread_attr_init(&attributes) == 0;
    if (started) {
        started = pthread_attr_setstacksize(&attributes, kWorkerStackSize) == 0 &&
                  pthread_create(&thread_, &attributes, Body, this) == 0;
        pthread_attr_destroy(&attributes);
    }
    if (!started) {
        // Without this the caller would wait for a worker that never ran.
        result_.code = kToolFault;
        running_.store(false);
        return false;
    }
    started_ = true;
    return true;
}

bool ToolWorker::Running() const {
    return running_.load();
}

void ToolWorker::Cancel() {
    cancel_.Cancel();
}

void ToolWorker::Join() {
    if (!started_) return;
    pthread_join(thread_, nullptr);
    started_ = false;
}

ToolWorker::EndedHook ToolWorker::SetEndedHook(EndedHook hook) {
    std::lock_guard guard(hookLock_);
    return std::exchange(endedHook_, std::move(hook));
}

} // namespace tools
