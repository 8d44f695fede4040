// Jobs that run outside programs, several at once on threads of their own: at most
// a given number at a time, started in the order they were added and handed back
// in that order. With one job at a time they run one after another, exactly as a
// loop would run them.
#pragma once

#include "tools/tool_run.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace tools {

// The number of cores this process may run on (its affinity mask), at least 1:
// the default number of parallel jobs.
std::size_t UsableCores();

// How a job ended, as handed back by ParallelRuns::Take.
enum class JobEnd {
    Ran,        // the job ran to its end (it may have seen its cancel token)
    NotStarted, // dropped by Stop or Cancel (or no thread could be started) before it began
    Threw,      // the job ended with an exception
};

struct FinishedJob {
    std::size_t number; // 0 for the first job added, 1 for the next, ...
    JobEnd end;
};

class ParallelRuns {
  public:
    // A job: runs its tools (RunTool with the token, or several in a row, looking
    // at the token between them) and stores its result where its caller keeps it.
    using Job = std::function<void(const CancelToken& cancel)>;

    // At most `jobs` run at once (0 counts as 1).
    explicit ParallelRuns(std::size_t jobs);
    // Cancels what still runs (its children are ended) and waits for the threads.
    ~ParallelRuns();
    ParallelRuns(const ParallelRuns&) = delete;
    ParallelRuns& operator=(const ParallelRuns&) = delete;

    // Adds a job at the end of the queue and returns its number. It starts as soon
    // as fewer than the limit run, the jobs before it have started and the runs are
    // neither held nor stopped (a job added after Stop is handed back NotStarted).
    std::size_t Add(Job job);

    // Pause: starts no new job until Resume; running ones go on to their end.
    void Hold();
    void Resume();
    // Stop: starts nothing more (queued jobs are handed back NotStarted); running
    // ones go on to their end.
    void Stop();
    // Stop, and every running job's token asks for its end: the tool it runs is
    // ended (SIGTERM, then SIGKILL) and reaped before the job returns.
    void Cancel();

    // The next job in the order of adding, once it has ended; nothing while it (or
    // nothing at all) is waiting to be handed back.
    std::optional<FinishedJob> Take();
    // Every job added has been handed back by Take.
    bool AllTaken() const;
    // Jobs running now.
    std::size_t RunningCount() const;
    // Jobs added that have not ended yet (running or waiting to start): a caller
    // that adds jobs only while this is below the limit starts each one only when
    // a thread is free for it, and can look at its own state before every start.
    std::size_t UnfinishedCount() const;
    // Nothing runs and nothing will start by itself (the queue is empty, held or
    // stopped): waiting longer changes nothing.
    bool Idle() const;

    // Waits until a job starts or ends (since the last call), or the runs are idle,
    // or `milliseconds` have passed. For callers without a GUI; the desktop program
    // pumps messages instead (PumpMessagesWhileRunning).
    void WaitForChange(int milliseconds);
    // Waits until the runs are idle: without Hold, until every job added has ended
    // or was dropped.
    void WaitIdle();

    // Called on a job's thread right after the job has ended, so that a thread
    // waiting for that can wake at once. Returns the call it replaces.
    using EndedHook = std::function<void()>;
    EndedHook SetEndedHook(EndedHook hook);

  private:
    enum class State { Queued, Running, Ended };
    struct Slot {
        Job job;
        State state = State::Queued;
        JobEnd end = JobEnd::Ran;
        CancelToken cancel;
    };

    void Body();
    bool Startable() const; // with lock_ held
    bool IdleLocked() const;
    void DropQueued(); // with lock_ held

    const std::size_t jobs_;
    mutable std::mutex lock_;
    std::condition_variable work_;    // a thread may start a job, or the runs end
    std::condition_variable changed_; // a job started or ended
    std::deque<std::unique_ptr<Slot>> slots_;
    std::size_t nextToStart_ = 0;
    std::size_t nextToTake_ = 0;
    std::size_t running_ = 0;
    std::size_t ended_ = 0; // jobs ended or dropped
    std::size_t idleThreads_ = 0;
    std::size_t changes_ = 0, changesSeen_ = 0;
    bool held_ = false, stopped_ = false, closing_ = false;
    std::vector<std::thread> threads_;
    std::mutex hookLock_;
    EndedHook endedHook_;
};

// A job that runs one tool with the job's token and stores what it left in `into`,
// which must outlive the job.
ParallelRuns::Job ToolRunJob(ToolRun run, ToolResult& into);

} // namespace tools
