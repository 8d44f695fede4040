#include "tools/process_runner.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace tools {

namespace {

// How long one wait for output or the child's end lasts before the cancel flag
// is looked at again.
constexpr int kPollMilliseconds = 100;
// Without a process handle the child's end cannot be waited on together with the
// pipe: once its output has closed (it is most likely ending) the runner looks
// again after 1 ms, then after twice as long each time, up to kPollMilliseconds.
constexpr int kFirstEndingPollMilliseconds = 1;
// A child asked to end (SIGTERM) gets this long before it is killed.
constexpr int kEndGraceMilliseconds = 2000;
constexpr int kEndPollMilliseconds = 5;

struct AbandonedChild {
    pid_t pid;
    int pipe; // read end, still drained so that the child never blocks on it; -1 once closed
};

std::mutex abandonedLock;
std::vector<AbandonedChild> abandoned;

class FileDescriptor {
  public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { Close(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }
    void Close() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

  private:
    int fd_ = -1;
};

// Reads what is waiting in a non-blocking pipe. Keeps bytes in `kept` up to
// `limit` and drops the rest, noting that in `cut`. Returns false once the pipe is
// closed at the other end.
bool DrainPipe(int fd, std::string* kept, std::size_t limit = kToolOutputLimit, bool* cut = nullptr) {
    char chunk[65536];
    while (true) {
        ssize_t got = read(fd, chunk, sizeof chunk);
        if (got > 0) {
            const std::size_t room = kept && kept->size() < limit ? limit - kept->size() : 0;
            if (kept) kept->append(chunk, std::min(static_cast<std::size_t>(got), room));
            if (cut && static_cast<std::size_t>(got) > room) *cut = true;
            continue;
        }
        if (got == 0) return false;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

// A descriptor that becomes readable when the child has ended, so that the wait
// wakes at once instead of at its next look; -1 where the kernel has none.
int OpenChildEnd(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); // close-on-exec by itself
#else
    (void)pid;
    return -1;
#endif
}

class SpawnSetup {
  public:
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions_);
        posix_spawnattr_init(&attributes_);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attributes_);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // Fails when the setup could not be completed, so that nothing starts half-prepared.
    bool Prepare(int writeEnd) {
        bool ok = posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0) == 0 &&
                  posix_spawn_file_actions_adddup2(&actions_, writeEnd, 1) == 0 &&
                  posix_spawn_file_actions_adddup2(&actions_, writeEnd, 2) == 0;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
        // Every other descriptor of this process stays out of the child.
        ok = ok && posix_spawn_file_actions_addclosefrom_np(&actions_, 3) == 0;
#endif

        // The child starts with default signal handling and nothing blocked, whatever
        // the GUI has set up for itself.
        sigset_t none, defaults;
        sigemptyset(&none);
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGINT);
        sigaddset(&defaults, SIGTERM);
        ok = ok && posix_spawnattr_setsigmask(&attributes_, &none) == 0 &&
             posix_spawnattr_setsigdefault(&attributes_, &defaults) == 0 &&
             posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
        return ok;
    }

    const posix_spawn_file_actions_t* Actions() const {
        return &actions_;
    }
    const posix_spawnattr_t* Attributes() const {
        return &attributes_;
    }

  private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

// Ends a child whose run was cancelled with End: SIGTERM, then SIGKILL once the
// grace period is over, and reaps it. False if it could not be reaped.
bool EndChild(pid_t pid, int& status) {
    kill(pid, SIGTERM);
    for (int waited = 0; waited < kEndGraceMilliseconds; waited += kEndPollMilliseconds) {
        pid_t got = waitpid(pid, &status, WNOHANG);
        if (got == pid) return true;
        if (got < 0 && errno != EINTR) return false;
        usleep(kEndPollMilliseconds * 1000);
    }
    kill(pid, SIGKILL);
    while (true) {
        pid_t got = waitpid(pid, &status, 0);
        if (got == pid) return true;
        if (got < 0 && errno != EINTR) return false;
    }
}

bool CancelRequested(const CancelToken* cancel) {
    return cancel && cancel->Cancelled();
}

void RunChild(const ToolRun& run, const CancelToken* cancel, ToolResult& result) {
    result.code = kToolNotStarted;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    FileDescriptor readEnd(ends[0]), writeEnd(ends[1]);

    std::string path = run.directory + run.program;
    std::vector<std::string> args;
    args.reserve(run.arguments.size() + 1);
    args.push_back(path);
    args.insert(args.end(), run.arguments.begin(), run.arguments.end());
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    SpawnSetup setup;
    if (!setup.Prepare(writeEnd.Get())) return;
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), setup.Actions(), setup.Attributes(), argv.data(), environ) != 0)
        return;
    writeEnd.Close();
    fcntl(readEnd.Get(), F_SETFL, fcntl(readEnd.Get(), F_GETFL) | O_NONBLOCK);

    FileDescriptor childEnd(OpenChildEnd(pid));

    std::string collected;
    bool pipeOpen = true, ended = false, fault = false;
    int status = 0, endingPoll = kFirstEndingPollMilliseconds;
    while (true) {
        pid_t waited = waitpid(pid, &status, WNOHANG);
        if (waited == pid) {
            ended = true;
            break;
        }
        if (waited < 0 && errno != EINTR) {
            fault = true; // the child is no longer ours to wait for
            break;
        }
        if (CancelRequested(cancel)) break;
        pollfd ready[2];
        nfds_t watched = 0;
        if (pipeOpen) ready[watched++] = {readEnd.Get(), POLLIN, 0};
        const bool watchEnd = childEnd.Get() >= 0;
        if (watchEnd) ready[watched++] = {childEnd.Get(), POLLIN, 0};
        int timeout = kPollMilliseconds;
        if (!pipeOpen && !watchEnd) {
            timeout = endingPoll;
            endingPoll = std::min(2 * endingPoll, kPollMilliseconds);
        }
        poll(ready, watched, timeout);
        if (pipeOpen) pipeOpen = DrainPipe(readEnd.Get(), &collected, run.outputLimit, &result.outputCut);
        // The child has ended and the next look reaps it. The handle is not watched
        // again: were the child not ours to reap yet (a tracer holds it), it would
        // report the same end over and over.
        if (watchEnd && (ready[watched - 1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) childEnd.Close();
    }
    // What the child wrote just before it ended is still in the pipe. A grandchild
    // may hold the pipe open, so this read never waits.
    if (ended && pipeOpen) DrainPipe(readEnd.Get(), &collected, run.outputLimit, &result.outputCut);

    if (!ended && !fault && cancel && cancel->EndChild()) ended = EndChild(pid, status);
    if (!ended && !fault) {
        std::lock_guard guard(abandonedLock);
        abandoned.push_back({pid, readEnd.Release()});
    }
    if (fault) {
        result.output = std::move(collected);
        result.code = kToolFault;
        return;
    }

    const bool cancelled = CancelRequested(cancel);
    result.output = cancelled ? std::string() : std::move(collected);
    if (cancelled)
        result.code = kToolCancelled;
    else
        result.code = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? kToolSucceeded : kToolFailed;
}

} // namespace

ToolResult RunTool(const ToolRun& run, const CancelToken* cancel) {
    ToolResult result;
    try {
        ReapAbandonedChildren();
        RunChild(run, cancel, result);
    } catch (...) {
        result.code = kToolFault;
    }
    return result;
}

int RunTool(const std::string& directory, const std::string& program,
            const std::vector<std::string>& arguments, std::optional<std::string>& output,
            std::size_t outputLimit, bool* outputCut) {
    ToolResult result = RunTool(ToolRun{directory, program, arguments, outputLimit});
    output = std::move(result.output);
    if (outputCut) *outputCut = result.outputCut;
    return result.code;
}

std::size_t ReapAbandonedChildren() {
    std::lock_guard guard(abandonedLock);
    std::erase_if(abandoned, [](AbandonedChild& child) {
        if (child.pipe >= 0 && !DrainPipe(child.pipe, nullptr)) {
            close(child.pipe);
            child.pipe = -1;
        }
        int status = 0;
        pid_t waited = waitpid(child.pid, &status, WNOHANG);
        if (waited == 0 || (waited < 0 && errno == EINTR)) return false;
        if (child.pipe >= 0) close(child.pipe);
        return true;
    });
    return abandoned.size();
}

std::size_t EndAbandonedChildren() {
    std::vector<AbandonedChild> ending;
    {
        std::lock_guard guard(abandonedLock);
        ending.swap(abandoned);
    }
    std::size_t ended = 0;
    for (auto& child : ending) {
        int status = 0;
        if (EndChild(child.pid, status)) ++ended;
        if (child.pipe >= 0) close(child.pipe);
    }
    return ended;
}

std::vector<pid_t> AbandonedChildren() {
    std::lock_guard guard(abandonedLock);
    std::vector<pid_t> pids;
    for (const auto& child : abandoned) pids.push_back(child.pid);
    return pids;
}

} // namespace tools
