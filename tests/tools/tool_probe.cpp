// A small program for the runner's tests; the first argument picks what it does.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <string>
#include <unistd.h>

namespace {

bool Exists(const char* path) {
    return access(path, F_OK) == 0;
}

// Waits for the file to appear, at most a minute, so that a probe whose test has
// already removed its folder never runs on after the tests.
void WaitFor(const char* path) {
    for (int waited = 0; !Exists(path) && waited < 6000; ++waited) usleep(10000);
}

void Touch(const char* path) {
    int fd = open(path, O_WRONLY | O_CREAT, 0600);
    if (fd >= 0) close(fd);
}

} // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "echo-args") {
        for (int i = 2; i < argc; ++i) std::printf("[%s]\n", argv[i]);
        return 0;
    }
    if (mode == "print" && argc == 3) {
        long count = std::atol(argv[2]);
        for (long i = 0; i < count; ++i) std::putchar('a' + static_cast<int>(i % 26));
        return 0;
    }
    if (mode == "mixed") {
        std::fputs("out1\n", stdout), std::fflush(stdout);
        std::fputs("err1\n", stderr), std::fflush(stderr);
        std::fputs("out2\n", stdout), std::fflush(stdout);
        return 0;
    }
    if (mode == "exit" && argc == 3) return std::atoi(argv[2]);
    if (mode == "silent") return argc == 3 ? std::atoi(argv[2]) : 0;
    if (mode == "killed") raise(SIGKILL);
    if (mode == "pwd") {
        char folder[4096];
        if (getcwd(folder, sizeof folder)) std::printf("%s\n", folder);
        return 0;
    }
    if (mode == "fds") {
        // Open descriptors besides 0, 1, 2 and the one reading the list.
        DIR* list = opendir("/proc/self/fd");
        if (!list) return 1;
        while (dirent* entry = readdir(list)) {
            int fd = std::atoi(entry->d_name);
            if (entry->d_name[0] != '.' && fd > 2 && fd != dirfd(list)) std::printf("%d\n", fd);
        }
        closedir(list);
        return 0;
    }
    if (mode == "stdin") {
        long count = 0;
        while (std::getchar() != EOF) ++count;
        std::printf("%ld\n", count);
        return 0;
    }
    if (mode == "wait-for" && argc == 4) {
        Touch(argv[2]);
        WaitFor(argv[3]);
        std::printf("released\n");
        return 0;
    }
    if (mode == "ignore-term" && argc == 4) {
        // Like wait-for, but a polite request to end is not enough.
        signal(SIGTERM, SIG_IGN);
        Touch(argv[2]);
        WaitFor(argv[3]);
        return 0;
    }
    if (mode == "close-output" && argc == 3) {
        // The output closes well before the process ends with its exit code.
        std::printf("closing\n");
        std::fflush(stdout);
        close(1);
        close(2);
        usleep(200000);
        return std::atoi(argv[2]);
    }
    if (mode == "leave-running" && argc == 3) {
        // The grandchild keeps the output pipe open after this process has ended.
        if (fork() == 0) {
            WaitFor(argv[2]);
            _exit(0);
        }
        std::printf("parent done\n");
        return 0;
    }
    std::fprintf(stderr, "tool_probe: unknown mode\n");
    return 99;
}
