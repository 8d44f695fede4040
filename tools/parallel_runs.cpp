/*
 * Runs queued jobs on a pool of worker threads of limited size and hands back their ends in the
 * order the jobs were added. Add queues a job in a slot and starts a thread when none is free.
 * Body takes slots strictly in order, runs each job outside the lock and marks it ended. Take
 * releases results one at a time from the oldest slot. A change counter with a condition variable
 * lets callers wait, and Hold, Stop and Cancel control jobs not yet started.
 */
#include "tools/parallel_runs.h"

#include "tools/process_runner.h"

#include <chrono>
#include <sched.h>
#include <system_error>
#include <utility>

namespace tools {

// The count is read from the thread's CPU affinity mask, not the machine's total, and is 1 when
// that query fails or yields nothing.
std::size_t UsableCores() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) != 0) return 1;
    const int count = CPU_COUNT(&cores);
    return count > 0 ? static_cast<std::size_t>(count) : 1;
}

// A limit of 0 is raised to 1, so a job can always run.
ParallelRuns::ParallelRuns(std::size_t jobs) : jobs_(jobs == 0 ? 1 : jobs) {}

// Running jobs get their cancel tokens ended and are waited for by the joins. Queued jobs end as
// not started.
ParallelRuns::~ParallelRuns() {
    Cancel();
    {
        std::lock_guard guard(lock_);
        closing_ = true;
    }
    work_.notify_all();
    for (auto& thread : threads_) thread.join();
}

std::size_t ParallelRuns::Add(Job job) {
    std::unique_lock guard(lock_);
    const std::size_t number = slots_.size();
    auto slot = std::make_unique<Slot>();
    slot->job = std::move(job);
    slots_.push_back(std::move(slot));
    if (stopped_) {
        DropQueued();
        return number;
    }
    // One thread per job up to the limit; a thread that is free takes the next job.
    if (idleThreads_ == 0 && threads_.size() < jobs_) {
        try {
            threads_.emplace_back([this] { Body(); });
        } catch (const std::system_error&) {
            // Without any thread nothing would ever run: hand the job back unstarted.
            if (threads_.empty()) DropQueued();
        }
    }
    guard.unlock();
    work_.notify_one();
    return number;
}

bool ParallelRuns::Startable() const {
    return !held_ && !stopped_ && nextToStart_ < slots_.size();
}

// A held queue with pending jobs and nothing running counts as idle, so waiting for idle then
// ends.
bool ParallelRuns::IdleLocked() const {
    return running_ == 0 && !Startable();
}

void ParallelRuns::DropQueued() {
    for (; nextToStart_ < slots_.size(); ++nextToStart_) {
        Slot& slot = *slots_[nextToStart_];
        slot.state = State::Ended;
        slot.end = JobEnd::NotStarted;
        slot.job = nullptr;
        ++ended_;
    }
    ++changes_;
    changed_.notify_all();
}

void ParallelRuns::Body() {
    std::unique_lock guard(lock_);
    while (true) {
        ++idleThreads_;
        // Threads wait here while held, stopped or out of jobs. The idle count lets Add skip
        // starting threads.
        work_.wait(guard, [this] { return closing_ || Startable(); });
        --idleThreads_;
        if (closing_) return;
        // Slots start in the order they were added.
        Slot& slot = *slots_[nextToStart_++];
        slot.state = State::Running;
        ++running_;
        ++changes_;
        changed_.notify_all();
        Job job = std::move(slot.job);
        guard.unlock();

        JobEnd end = JobEnd::Ran;
        try {
            job(slot.cancel);
        } catch (...) {
            end = JobEnd::Threw;
        }
        job = nullptr; // what the job holds goes before it counts as ended

        guard.lock();
        slot.state = State::Ended;
        slot.end = end;
        --running_;
        ++ended_;
        ++changes_;
        changed_.notify_all();
        guard.unlock();
        {
            std::lock_guard hookGuard(hookLock_);
            // The hook runs without lock_, so it may call back into the runs without deadlocking.
            if (endedHook_) endedHook_();
        }
        guard.lock();
    }
}

void ParallelRuns::Hold() {
    std::lock_guard guard(lock_);
    held_ = true;
    ++changes_;
    changed_.notify_all();
}

void ParallelRuns::Resume() {
    {
        std::lock_guard guard(lock_);
        held_ = false;
    }
    work_.notify_all();
}

void ParallelRuns::Stop() {
    std::lock_guard guard(lock_);
    stopped_ = true;
    DropQueued();
}

void ParallelRuns::Cancel() {
    std::lock_guard guard(lock_);
    stopped_ = true;
    DropQueued();
    for (auto& slot : slots_)
        if (slot->state == State::Running) slot->cancel.End();
}

std::optional<FinishedJob> ParallelRuns::Take() {
    std::lock_guard guard(lock_);
    // Only the oldest untaken slot is released: if job 1 ends before job 0, Take returns nothing
    // until job 0 has ended.
    if (nextToTake_ >= slots_.size() || slots_[nextToTake_]->state != State::Ended) return std::nullopt;
    FinishedJob finished{nextToTake_, slots_[nextToTake_]->end};
    ++nextToTake_;
    return finished;
}

bool ParallelRuns::AllTaken() const {
    std::lock_guard guard(lock_);
    return nextToTake_ == slots_.size();
}

std::size_t ParallelRuns::RunningCount() const {
    std::lock_guard guard(lock_);
    return running_;
}

std::size_t ParallelRuns::UnfinishedCount() const {
    std::lock_guard guard(lock_);
    return slots_.size() - ended_;
}

bool ParallelRuns::Idle() const {
    std::lock_guard guard(lock_);
    return IdleLocked();
}

void ParallelRuns::WaitForChange(int milliseconds) {
    std::unique_lock guard(lock_);
    // Returns on any change not yet seen, on idle, or after the timeout; marking all changes seen
    // means the next call waits for a newer one.
    changed_.wait_for(guard, std::chrono::milliseconds(milliseconds),
                      [this] { return changes_ != changesSeen_ || IdleLocked(); });
    changesSeen_ = changes_;
}

void ParallelRuns::WaitIdle() {
    std::unique_lock guard(lock_);
    changed_.wait(guard, [this] { return IdleLocked(); });
}

ParallelRuns::EndedHook ParallelRuns::SetEndedHook(EndedHook hook) {
    std::lock_guard guard(hookLock_);
    return std::exchange(endedHook_, std::move(hook));
}

ParallelRuns::Job ToolRunJob(ToolRun run, ToolResult& into) {
    // The result is stored by reference, so `into` must outlive the job's run.
    return [run = std::move(run), &into](const CancelToken& cancel) { into = RunTool(run, &cancel); };
}

} // namespace tools
