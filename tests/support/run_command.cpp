/*
 * Runs a program in a forked child with standard input, output and error redirected to files in a
 * scratch TempDir, waits for it, optionally killing it at a deadline, and reads the files back.
 */
#include "tests/support/run_command.h"

#include "tests/support/temp_dir.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

CommandResult RunCommand(const std::vector<std::string>& args, const std::string& input,
                         const std::string& workingDir) {
    CommandOptions options;
    options.input = input;
    options.workingDir = workingDir;
    return RunCommand(args, options);
}

CommandResult RunCommand(const std::vector<std::string>& args, const CommandOptions& options) {
    CommandResult result;
    // With files instead of pipes the parent only waits and never has to drain output; the files
    // vanish with scratch on return.
    TempDir scratch;
    std::string inPath = scratch / "in", outPath = scratch / "out", errPath = scratch / "err";
    WriteFile(inPath, options.input);

    pid_t pid = fork();
    // A failed fork returns the default result: exit code -1 and no output.
    if (pid < 0) return result;
    if (pid == 0) {
        int in = open(inPath.c_str(), O_RDONLY);
        int out = options.stdoutPath.empty() ? open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)
                                             : open(options.stdoutPath.c_str(), O_WRONLY | O_CREAT, 0600);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Setup failures in the child exit with 127, the same code as a failed exec below.
        if (in < 0 || out < 0 || err < 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        for (int fd : {in, out, err})
            if (fd > 2) close(fd);
        if (options.closeStdout) close(1);
        if (!options.workingDir.empty() && chdir(options.workingDir.c_str()) != 0) _exit(127);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (options.timeoutSeconds > 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
        pid_t done;
        while ((done = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // done is still 0 only when the deadline passed with the child running; it is then killed
        // and reaped below.
        if (done == 0) {
            kill(pid, SIGKILL);
            result.timedOut = true;
        }
        // A positive done has already filled status; otherwise the child is reaped with a blocking
        // wait.
        if (done <= 0)
            while (waitpid(pid, &status, 0) < 0) {
            }
    } else {
        while (waitpid(pid, &status, 0) < 0) {
        }
    }
    // A child ended by a signal, including the timeout kill, reports -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // With stdoutPath set the out file is never created, so out comes back empty.
    result.out = ReadFile(outPath);
    result.err = ReadFile(errPath);
    return result;
}

} // namespace testsupport
