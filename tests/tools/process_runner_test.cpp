/*
 * Drives RunTool, the cancel token, the list of abandoned children and ToolWorker against
 * tool_probe, a helper whose first argument picks a behaviour. The tests pin down how exit codes
 * map to results and that both output streams arrive merged in order. They also check that output
 * is cut at a limit and that arguments and the program folder reach the child without any shell.
 * Finally, a cancelled child must be abandoned and then reaped or ended later. Tests that abandon
 * a child also clear it, since later tests count the abandoned list.
 */
#include "tests/support/child_processes.h"
#include "tests/support/temp_dir.h"
#include "tools/process_runner.h"
#include "tools/tool_worker.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using testsupport::TempDir;

// The probe's path is split once into its folder, keeping the trailing slash, and its bare name:
// the two parts RunTool takes.
const std::string kProbe = TOOL_PROBE_PATH;
const std::string kProbeDir = kProbe.substr(0, kProbe.rfind('/') + 1);
const std::string kProbeName = kProbe.substr(kProbe.rfind('/') + 1);

struct ProbeRun {
    int result;
    std::optional<std::string> output;
};

using Args = std::vector<std::string>;

// Runs the probe with the default output limit and no cancel token, returning the result code
// together with the captured output.
ProbeRun Probe(const Args& arguments) {
    ProbeRun run;
    run.result = tools::RunTool(kProbeDir, kProbeName, arguments, run.output);
    return run;
}

// Polls every 10 ms for up to 2000 tries, about 20 seconds. It checks once more at the end, so a
// condition met during the last sleep still counts.
bool WaitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 2000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

TEST(ProcessRunner, ResultFollowsTheExitCode) {
    struct Case {
        Args arguments;
        int result;
        const char* output;
    };
    // killed ends by a signal without an exit code and still counts as a failure. mixed needs its
    // flushes so that both streams reach one output in the order written. stdin gets an empty
    // input, so the probe counts 0 bytes instead of blocking.
    const Case cases[] = {
        {{"exit", "0"}, tools::kToolSucceeded, ""},
        {{"exit", "3"}, tools::kToolFailed, ""},
        {{"silent"}, tools::kToolSucceeded, ""},
        {{"silent", "5"}, tools::kToolFailed, ""},
        {{"killed"}, tools::kToolFailed, ""},
        {{"mixed"}, tools::kToolSucceeded, "out1\nerr1\nout2\n"},
        {{"stdin"}, tools::kToolSucceeded, "0\n"},
        // The end of the output is not the end of the run: the exit code still counts.
        {{"close-output", "0"}, tools::kToolSucceeded, "closing\n"},
        {{"close-output", "4"}, tools::kToolFailed, "closing\n"},
    };
    for (const auto& c : cases) {
        ProbeRun run = Probe(c.arguments);
        EXPECT_EQ(run.result, c.result) << c.arguments[0];
        ASSERT_TRUE(run.output.has_value()) << c.arguments[0];
        EXPECT_EQ(*run.output, c.output) << c.arguments[0];
    }
}

TEST(ProcessRunner, MissingProgramIsNotStartedAndHasNoOutput) {
    TempDir dir;
    std::optional<std::string> output = "stale";
    // A missing program, or a missing folder, gives kToolNotStarted and resets even a stale output
    // to no value.
    EXPECT_EQ(tools::RunTool(dir.Path().string() + "/", "djvused", {"-e", "n", "x"}, output),
              tools::kToolNotStarted);
    EXPECT_FALSE(output.has_value());
    EXPECT_EQ(tools::RunTool(dir / "none/", kProbeName, {}, output), tools::kToolNotStarted);
    EXPECT_FALSE(output.has_value());
}

TEST(ProcessRunner, LongOutputIsCutAtTheLimitWithoutStalling) {
    ProbeRun run = Probe({"print", "1000000"});
    EXPECT_EQ(run.result, tools::kToolSucceeded);
    ASSERT_TRUE(run.output.has_value());
    ASSERT_EQ(run.output->size(), tools::kToolOutputLimit);
    EXPECT_EQ(run.output->substr(0, 27), "abcdefghijklmnopqrstuvwxyza");
    EXPECT_EQ(run.output->back(), 'a' + static_cast<char>((tools::kToolOutputLimit - 1) % 26));

    // A caller that expects more raises the limit for its run; a lower one cuts there.
    // The caller learns whether anything was dropped: exactly the limit is whole.
    struct Case {
        std::size_t limit, kept;
        bool cut;
    };
    // The probe writes exactly 1000000 bytes. A limit equal to that or above keeps everything and
    // reports no cut, while limits of 10 or 999999 keep that many bytes and report a cut.
    for (const Case& c : {Case{1000000, 1000000, false}, Case{1000001, 1000000, false}, Case{10, 10, true},
                          Case{999999, 999999, true}}) {
        std::optional<std::string> output;
        // The flag starts as the opposite of the expected value, so the check passes only if
        // RunTool writes it.
        bool cut = !c.cut;
        EXPECT_EQ(tools::RunTool(kProbeDir, kProbeName, {"print", "1000000"}, output, c.limit, &cut),
                  tools::kToolSucceeded);
        ASSERT_TRUE(output.has_value());
        EXPECT_EQ(output->size(), c.kept);
        // The output repeats a to z, so the last byte is 'a' plus (kept - 1) mod 26. For example,
        // kept 999999 gives index 999998, and 999998 mod 26 is 12, which is 'm'.
        EXPECT_EQ(output->back(), 'a' + static_cast<char>((c.kept - 1) % 26));
        EXPECT_EQ(cut, c.cut) << c.limit;
    }
}

TEST(ProcessRunner, ArgumentsArriveIntactAndRunNothingElse) {
    TempDir dir;
    const std::string tricky[] = {
        dir / "my book.djvu",
        dir / "quo\"te \"\" and \\\" back\\slash\\",
        dir / "$(touch injected-a); `touch injected-b` $HOME & | > x",
        "",
        " \t",
        "ünï\n2nd line",
    };
    // Each value must come back as its own bracketed line, including the empty string, blanks, a
    // newline and non-ASCII bytes. None of the shell syntax may create the injected files.
    Args arguments = {"echo-args"};
    std::string expected;
    for (const auto& path : tricky) {
        arguments.push_back(path);
        expected += "[" + path + "]\n";
    }
    ProbeRun run = Probe(arguments);
    EXPECT_EQ(run.result, tools::kToolSucceeded);
    EXPECT_EQ(run.output.value_or("<none>"), expected);
    EXPECT_FALSE(std::filesystem::exists(dir / "injected-a"));
    EXPECT_FALSE(std::filesystem::exists(kProbeDir + "injected-a"));
    EXPECT_FALSE(std::filesystem::exists(kProbeDir + "injected-b"));
}

// The program folder is never parsed, and the child starts in the caller's
// working folder (not the program's), where relative paths lead.
TEST(ProcessRunner, ProgramFolderIsNeverParsedAndTheChildStartsInTheCallersFolder) {
    TempDir dir;
    // The folder's name holds quotes and shell syntax. Getting the test's own working folder back
    // shows the folder is used only as a path and the child's working folder is left as it is.
    const std::string folder = dir / "tools \"quoted\" $x;`y`/";
    std::filesystem::create_directory(folder);
    std::filesystem::copy_file(kProbe, folder + "probe");
    std::optional<std::string> output;
    EXPECT_EQ(tools::RunTool(folder, "probe", {"pwd"}, output), tools::kToolSucceeded);
    EXPECT_EQ(output.value_or(""), std::filesystem::current_path().string() + "\n");
}

TEST(ProcessRunner, ChildGetsNoOtherDescriptors) {
    int leaked = open("/dev/null", O_RDONLY); // deliberately without close-on-exec
    ASSERT_GE(leaked, 0);
    // The probe lists open descriptors above 2, so empty output means the descriptor opened here
    // did not reach the child.
    ProbeRun run = Probe({"fds"});
    close(leaked);
    EXPECT_EQ(run.result, tools::kToolSucceeded);
    EXPECT_EQ(run.output.value_or("<none>"), "");
}

TEST(ProcessRunner, GrandchildHoldingThePipeDoesNotHoldTheRun) {
    TempDir dir;
    // A grandchild keeps the output pipe open until release exists. Yet release is written only
    // after RunTool returns, so RunTool must end on the probe's own exit, not on the end of its
    // output.
    ProbeRun run = Probe({"leave-running", dir / "release"});
    testsupport::WriteFile(dir / "release", "");
    EXPECT_EQ(run.result, tools::kToolSucceeded);
    EXPECT_EQ(run.output.value_or(""), "parent done\n");
}

TEST(ProcessRunner, CancelAbandonsTheChildWhichIsReapedLater) {
    TempDir dir;
    const std::string started = dir / "started", release = dir / "release";
    tools::CancelToken cancel;
    // RunTool runs on another thread so this one can cancel it while the probe waits for a release
    // that is not yet written.
    auto run = std::async(std::launch::async, [&] {
        return tools::RunTool({kProbeDir, kProbeName, {"wait-for", started, release}}, &cancel);
    });
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(started); }));

    const auto cancelled = std::chrono::steady_clock::now();
    cancel.Cancel();
    tools::ToolResult result = run.get();
    // A cancel returns within 5 seconds, without waiting for the child to end, and yields
    // kToolCancelled with empty output.
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, std::chrono::seconds(5));
    EXPECT_EQ(result.code, tools::kToolCancelled);
    EXPECT_EQ(result.output.value_or("<none>"), "");

    // The child runs on after the cancel.
    auto abandoned = tools::AbandonedChildren();
    ASSERT_EQ(abandoned.size(), 1u);
    const pid_t child = abandoned.front();
    // ReapAbandonedChildren returns how many abandoned children are left after reaping the ended
    // ones. Here it returns 1 and kill(child, 0) succeeds, so the child is still alive.
    EXPECT_EQ(tools::ReapAbandonedChildren(), 1u);
    EXPECT_EQ(kill(child, 0), 0);

    // Once it ends it is reaped: no zombie is left.
    testsupport::WriteFile(release, "");
    EXPECT_TRUE(WaitUntil([] { return tools::ReapAbandonedChildren() == 0; }));
    // waitpid failing with ECHILD shows the child was already reaped, so no zombie is left.
    EXPECT_EQ(waitpid(child, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);

    // The cancel belonged to that run only: the next one runs to its end.
    EXPECT_EQ(Probe({"exit", "0"}).result, tools::kToolSucceeded);
}

// At exit the program ends the children it abandoned, so that none outlives it.
TEST(ProcessRunner, EndAbandonedChildrenLeavesNoneRunning) {
    TempDir dir;
    tools::CancelToken cancel;
    auto run = std::async(std::launch::async, [&] {
        return tools::RunTool({kProbeDir, kProbeName, {"wait-for", dir / "started", dir / "never"}}, &cancel);
    });
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(dir / "started"); }));
    cancel.Cancel();
    EXPECT_EQ(run.get().code, tools::kToolCancelled);
    ASSERT_EQ(tools::AbandonedChildren().size(), 1u);
    // The abandoned child waits for a file that is never written, so only EndAbandonedChildren
    // ends it. The empty lists afterwards show it was reaped as well.
    EXPECT_EQ(tools::EndAbandonedChildren(), 1u);
    EXPECT_TRUE(tools::AbandonedChildren().empty());
    EXPECT_TRUE(testsupport::ChildProcesses().empty());
}

// Runs on workers of their own go at once and are cancelled apart; a worker
// dropped while its tool runs cancels it and leaves no zombie.
TEST(ToolWorker, RunsAtOnceAreCancelledApart) {
    TempDir dir;
    auto waitFor = [&](const std::string& name) {
        return tools::ToolRun{kProbeDir, kProbeName, {"wait-for", dir / (name + ".started"), dir / name}};
    };
    // Both workers must be running at once, as both started files show, before the first one is
    // cancelled.
    tools::ToolWorker first(waitFor("first")), second(waitFor("second"));
    ASSERT_TRUE(first.Start());
    ASSERT_TRUE(second.Start());
    ASSERT_TRUE(WaitUntil([&] {
        return std::filesystem::exists(dir / "first.started") &&
               std::filesystem::exists(dir / "second.started");
    }));

    first.Cancel();
    first.Join();
    EXPECT_EQ(first.Result().code, tools::kToolCancelled);
    // Cancelling the first worker leaves the second running, so each worker's cancel is its own.
    EXPECT_TRUE(second.Running());

    testsupport::WriteFile(dir / "second", "");
    second.Join();
    EXPECT_EQ(second.Result().code, tools::kToolSucceeded);
    EXPECT_EQ(second.Result().output.value_or("<none>"), "released\n");

    {
        // Dropping a started worker cancels its tool. The abandoned list then holds that child and
        // the first worker's child, which still waits for its file, so its size is 2 until both
        // files are written.
        tools::ToolWorker dropped(waitFor("dropped"));
        ASSERT_TRUE(dropped.Start());
        ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(dir / "dropped.started"); }));
    }
    EXPECT_EQ(tools::AbandonedChildren().size(), 2u);
    testsupport::WriteFile(dir / "first", "");
    testsupport::WriteFile(dir / "dropped", "");
    EXPECT_TRUE(WaitUntil([] { return tools::ReapAbandonedChildren() == 0; }));
}

} // namespace
