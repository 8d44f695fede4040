#include "tests/support/child_processes.h"
#include "tests/support/temp_dir.h"
#include "tools/parallel_runs.h"
#include "tools/process_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sched.h>
#include <stdexcept>
#include <thread>

namespace {

using testsupport::TempDir;
namespace fs = std::filesystem;

const std::string kProbe = TOOL_PROBE_PATH;
const std::string kProbeDir = kProbe.substr(0, kProbe.rfind('/') + 1);
const std::string kProbeName = kProbe.substr(kProbe.rfind('/') + 1);

bool WaitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 3000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

// Jobs whose tool waits until the test releases it: job i touches "started-i"
// and ends with "released" once "release-i" exists.
class HeldJobs {
  public:
    explicit HeldJobs(std::size_t count, const std::string& mode = "wait-for") : results_(count) {
        for (std::size_t i = 0; i < count; ++i)
            runs_.push_back(
                {kProbeDir, kProbeName, {mode, Started(i), dir_ / ("release-" + std::to_string(i))}});
    }
    void AddTo(tools::ParallelRuns& runs) {
        for (std::size_t i = 0; i < runs_.size(); ++i) runs.Add(tools::ToolRunJob(runs_[i], results_[i]));
    }
    std::string Started(std::size_t i) const { return dir_ / ("started-" + std::to_string(i)); }
    bool IsStarted(std::size_t i) const { return fs::exists(Started(i)); }
    std::size_t StartedCount() const {
        std::size_t count = 0;
        for (std::size_t i = 0; i < runs_.size(); ++i) count += IsStarted(i);
        return count;
    }
    void Release(std::size_t i) const { testsupport::WriteFile(dir_ / ("release-" + std::to_string(i)), ""); }
    const tools::ToolResult& Result(std::size_t i) const { return results_[i]; }

  private:
    TempDir dir_;
    std::vector<tools::ToolRun> runs_;
    std::vector<tools::ToolResult> results_;
};

std::vector<tools::FinishedJob> TakeAll(tools::ParallelRuns& runs) {
    std::vector<tools::FinishedJob> taken;
    while (auto finished = runs.Take()) taken.push_back(*finished);
    return taken;
}

// Jobs start in the order they were added, never more than the limit at once, and
// come back in that order however they end; with a limit of one they run one
// after another.
TEST(ParallelRuns, AtMostTheLimitRunAndResultsComeBackInOrder) {
    constexpr std::size_t kJobs = 7;
    for (std::size_t limit : {1u, 2u, 3u}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        HeldJobs jobs(kJobs);
        tools::ParallelRuns runs(limit);
        jobs.AddTo(runs);

        std::vector<bool> released(kJobs, false);
        std::vector<std::size_t> taken;
        for (std::size_t done = 0; done < kJobs; ++done) {
            const std::size_t active = std::min(limit, kJobs - done);
            ASSERT_TRUE(WaitUntil([&] { return jobs.StartedCount() == done + active; }));
            // The jobs that run are the first ones not released yet.
            for (std::size_t i = 0; i < kJobs; ++i) EXPECT_EQ(jobs.IsStarted(i), i < done + active) << i;
            const std::size_t children = testsupport::ChildProcesses().size();
            EXPECT_GE(children, active);
            EXPECT_LE(children, limit);
            EXPECT_LE(runs.RunningCount(), limit);

            // The last one started ends first; nothing comes back before the
            // earliest job not handed back has ended.
            std::size_t last = done + active - 1;
            while (released[last]) --last;
            released[last] = true;
            jobs.Release(last);
            const std::size_t before = taken.size();
            if (!released[before]) {
                EXPECT_FALSE(runs.Take().has_value());
            }
            for (auto finished : TakeAll(runs)) taken.push_back(finished.number);
        }
        runs.WaitIdle();
        for (auto finished : TakeAll(runs)) {
            EXPECT_EQ(finished.end, tools::JobEnd::Ran);
            taken.push_back(finished.number);
        }
        EXPECT_TRUE(runs.AllTaken());
        ASSERT_EQ(taken.size(), kJobs);
        for (std::size_t i = 0; i < kJobs; ++i) {
            EXPECT_EQ(taken[i], i);
            EXPECT_EQ(jobs.Result(i).code, tools::kToolSucceeded);
            EXPECT_EQ(jobs.Result(i).output.value_or(""), "released\n");
        }
        EXPECT_TRUE(testsupport::ChildProcesses().empty());
    }
}

// Hold and Stop start nothing new while the running jobs go on to their end;
// Resume goes on where Hold stopped, Stop hands the rest back unstarted.
TEST(ParallelRuns, HoldAndStopLetRunningJobsFinish) {
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stop" : "hold");
        HeldJobs jobs(4);
        tools::ParallelRuns runs(2);
        jobs.AddTo(runs);
        ASSERT_TRUE(WaitUntil([&] { return jobs.StartedCount() == 2; }));
        EXPECT_EQ(runs.UnfinishedCount(), 4u);
        stop ? runs.Stop() : runs.Hold();
        jobs.Release(0);
        jobs.Release(1);
        runs.WaitIdle();
        EXPECT_EQ(jobs.StartedCount(), 2u);
        EXPECT_EQ(runs.UnfinishedCount(), stop ? 0u : 2u);
        for (std::size_t i : {0u, 1u}) EXPECT_EQ(jobs.Result(i).output.value_or(""), "released\n");
        auto taken = TakeAll(runs);
        if (!stop) {
            ASSERT_EQ(taken.size(), 2u);
            EXPECT_FALSE(runs.AllTaken());
            jobs.Release(2);
            jobs.Release(3);
            runs.Resume();
            runs.WaitIdle();
            auto rest = TakeAll(runs);
            taken.insert(taken.end(), rest.begin(), rest.end());
            ASSERT_EQ(taken.size(), 4u);
            for (std::size_t i = 0; i < 4; ++i) {
                EXPECT_EQ(taken[i].number, i);
                EXPECT_EQ(taken[i].end, tools::JobEnd::Ran);
            }
        } else {
            // A job added after the stop is handed back unstarted too.
            tools::ToolResult late;
            runs.Add(tools::ToolRunJob({kProbeDir, kProbeName, {"exit", "0"}}, late));
            auto rest = TakeAll(runs);
            taken.insert(taken.end(), rest.begin(), rest.end());
            ASSERT_EQ(taken.size(), 5u);
            const tools::JobEnd expected[] = {tools::JobEnd::Ran, tools::JobEnd::Ran,
                                              tools::JobEnd::NotStarted, tools::JobEnd::NotStarted,
                                              tools::JobEnd::NotStarted};
            for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(taken[i].end, expected[i]) << i;
            EXPECT_EQ(late.code, tools::kToolFault); // never ran
            EXPECT_EQ(jobs.StartedCount(), 2u);
        }
        EXPECT_TRUE(runs.AllTaken());
    }
}

// Cancel, and dropping the runs while jobs run, end every running child (one that
// ignores SIGTERM too) and reap it: no process of the runs is left behind.
TEST(ParallelRuns, CancelAndDropLeaveNoChildRunning) {
    for (const char* mode : {"wait-for", "ignore-term"}) {
        for (bool drop : {false, true}) {
            SCOPED_TRACE(std::string(mode) + (drop ? " drop" : " cancel"));
            HeldJobs jobs(4, mode);
            {
                tools::ParallelRuns runs(2);
                jobs.AddTo(runs);
                ASSERT_TRUE(WaitUntil([&] { return jobs.StartedCount() == 2; }));
                EXPECT_EQ(testsupport::ChildProcesses().size(), 2u);
                if (!drop) {
                    runs.Cancel();
                    runs.WaitIdle();
                    EXPECT_TRUE(testsupport::ChildProcesses().empty());
                    auto taken = TakeAll(runs);
                    ASSERT_EQ(taken.size(), 4u);
                    EXPECT_EQ(taken[1].end, tools::JobEnd::Ran);
                    EXPECT_EQ(taken[2].end, tools::JobEnd::NotStarted);
                    EXPECT_EQ(jobs.Result(0).code, tools::kToolCancelled);
                    EXPECT_EQ(jobs.Result(1).code, tools::kToolCancelled);
                }
            }
            EXPECT_TRUE(testsupport::ChildProcesses().empty());
            EXPECT_TRUE(tools::AbandonedChildren().empty());
            EXPECT_EQ(jobs.StartedCount(), 2u);
        }
    }
}

// A job of several runs sees its token between them; a job that throws is handed
// back as such and the others go on.
TEST(ParallelRuns, JobsOfSeveralRunsAndJobsThatThrow) {
    TempDir dir;
    tools::ParallelRuns runs(2);
    int secondRuns = 0;
    tools::ToolResult first;
    runs.Add([&](const tools::CancelToken& cancel) {
        first =
            tools::RunTool({kProbeDir, kProbeName, {"wait-for", dir / "started", dir / "never"}}, &cancel);
        if (cancel.Cancelled()) return;
        ++secondRuns;
    });
    runs.Add([](const tools::CancelToken&) { throw std::runtime_error("job fault"); });
    tools::ToolResult third;
    std::atomic<bool> thirdDone{false};
    runs.Add([&](const tools::CancelToken& cancel) {
        third = tools::RunTool({kProbeDir, kProbeName, {"echo-args", "three"}}, &cancel);
        thirdDone.store(true);
    });
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(dir / "started") && thirdDone.load(); }));
    runs.Cancel();
    runs.WaitIdle();
    auto taken = TakeAll(runs);
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].end, tools::JobEnd::Ran);
    EXPECT_EQ(taken[1].end, tools::JobEnd::Threw);
    EXPECT_EQ(taken[2].end, tools::JobEnd::Ran);
    EXPECT_EQ(first.code, tools::kToolCancelled);
    EXPECT_EQ(secondRuns, 0);
    EXPECT_EQ(third.output.value_or(""), "[three]\n");
    EXPECT_TRUE(testsupport::ChildProcesses().empty());
}

TEST(ParallelRuns, UsableCoresFollowsTheAffinityMask) {
    cpu_set_t cores;
    ASSERT_EQ(sched_getaffinity(0, sizeof cores, &cores), 0);
    EXPECT_EQ(tools::UsableCores(), static_cast<std::size_t>(CPU_COUNT(&cores)));
    EXPECT_GE(tools::UsableCores(), 1u);
}

} // namespace
