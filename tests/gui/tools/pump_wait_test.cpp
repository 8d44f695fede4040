// The GUI thread's wait for the tool worker, on the offscreen platform.
#include "gui/tools/pump_wait.h"
#include "tests/support/temp_dir.h"
#include "tools/parallel_runs.h"
#include "tools/tool_worker.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PumpMessagesWhileRunning, EndsWithTheWorkerWhileEventsFlow) {
    // The wait's interval is far longer than the test may take, so only the
    // worker's wake-up can end it: a lost wake-up runs into the test's timeout.
    constexpr int kLongerThanAnyTest = 10 * 60 * 1000;
    testsupport::TempDir dir;
    const std::string release = dir / "release";
    // The tool ends only once a timer of the waiting GUI thread has released it.
    QTimer::singleShot(50, [&release] { testsupport::WriteFile(release, ""); });
    const std::string script = "while [ ! -e '" + release + "' ]; do sleep 0.01; done";
    tools::ToolWorker worker(tools::ToolRun{"/bin/", "sh", {"-c", script}});
    ASSERT_TRUE(worker.Start());
    while (worker.Running()) tools::PumpMessagesWhileRunning(worker, kLongerThanAnyTest);
    worker.Join();
    EXPECT_EQ(worker.Result().code, tools::kToolSucceeded);

    // Begun after the worker has ended, the wait returns at once.
    tools::PumpMessagesWhileRunning(worker, kLongerThanAnyTest);
}

// Each job's end wakes the wait; with nothing running it returns at once.
TEST(PumpMessagesWhileRunning, EndsWithEachParallelJob) {
    constexpr int kLongerThanAnyTest = 10 * 60 * 1000;
    testsupport::TempDir dir;
    const std::string release = dir / "release";
    QTimer::singleShot(50, [&release] { testsupport::WriteFile(release, ""); });
    const std::string script = "while [ ! -e '" + release + "' ]; do sleep 0.01; done";
    tools::ParallelRuns runs(2);
    tools::ToolResult first, second;
    runs.Add(tools::ToolRunJob({"/bin/", "sh", {"-c", script}}, first));
    runs.Add(tools::ToolRunJob({"/bin/", "sh", {"-c", script}}, second));
    std::size_t taken = 0;
    while (taken < 2) {
        tools::PumpMessagesWhileRunning(runs, kLongerThanAnyTest);
        while (runs.Take()) ++taken;
    }
    EXPECT_EQ(first.code, tools::kToolSucceeded);
    EXPECT_EQ(second.code, tools::kToolSucceeded);
    tools::PumpMessagesWhileRunning(runs, kLongerThanAnyTest);
}

} // namespace
