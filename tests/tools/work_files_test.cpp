// Work files: a name of their own for every run, even for runs of several
// processes started together in one folder, and short enough beside any name;
// what ended or killed processes left behind goes, what running ones hold stays.
#include "tools/work_files.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using testsupport::TempDir;
namespace fs = std::filesystem;

TEST(WorkFiles, ProcessesStartedTogetherInOneFolderNeverShareAFile) {
    TempDir dir;
    const std::string folder = dir.Path().string();
    // Each child makes several files at once with the others and writes its own
    // mark into them; a shared file would hold another child's mark.
    constexpr int kChildren = 6, kFilesEach = 20;
    std::vector<pid_t> children;
    for (int i = 0; i < kChildren; ++i) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            bool ok = true;
            std::vector<std::string> made;
            for (int f = 0; f < kFilesEach; ++f) {
                const std::string path = tools::CreateWorkFile(folder, ".txt");
                ok = ok && !path.empty();
                if (!path.empty()) {
                    testsupport::WriteFile(path, std::to_string(::getpid()));
                    made.push_back(path);
                }
            }
            ::usleep(100000); // all children hold their files at the same time
            for (const std::string& path : made) {
                ok = ok && testsupport::ReadFile(path) == std::to_string(::getpid());
                fs::rename(path, path + ".kept");
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kChildren * kFilesEach));
}

TEST(WorkFiles, NamesAreShortAndLeftoversOfEndedProcessesGo) {
    TempDir dir;
    const std::string folder = dir.Path().string();
    const std::string mine = tools::CreateWorkFile(folder, ".txt");
    ASSERT_FALSE(mine.empty());
    const std::string name = fs::path(mine).filename().string();
    EXPECT_TRUE(name.starts_with(".lvt" + std::to_string(::getpid()) + "-")) << name;
    EXPECT_TRUE(name.ends_with(".txt"));
    EXPECT_LE(name.size(), 30u); // fits beside a book name of any length
    EXPECT_EQ((fs::status(mine).permissions() & fs::perms::owner_write), fs::perms::owner_write);

    // A run killed while it writes: its half-written file stays until a later run
    // in that folder, which removes it since its process is gone.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t gone = ::fork();
    if (gone == 0) {
        const std::string path = tools::CreateWorkFile(folder, ".txt");
        testsupport::WriteFile(path, std::string(100000, 'x'));
        const char made = path.empty() ? 'n' : 'y';
        if (::write(pipeEnds[1], &made, 1) != 1) ::_exit(1);
        ::pause();
        ::_exit(0);
    }
    ASSERT_GT(gone, 0);
    char made = 0;
    ASSERT_EQ(::read(pipeEnds[0], &made, 1), 1);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    EXPECT_EQ(made, 'y');
    ::kill(gone, SIGKILL);
    ::waitpid(gone, nullptr, 0);
    std::string killed;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(".lvt" + std::to_string(gone) + "-"))
            killed = entry.path();
    ASSERT_FALSE(killed.empty());
    const std::string leftover = folder + "/.lvt" + std::to_string(gone) + "-AbCdEf";
    const std::string running = folder + "/.lvt1-AbCdEf.txt"; // init always runs
    const std::string others[] = {folder + "/.lvtx-AbCdEf", folder + "/book.djvu",
                                  folder + "/.lvt" + std::to_string(gone)};
    for (const std::string& path : {leftover, running}) testsupport::WriteFile(path, "x");
    for (const std::string& path : others) testsupport::WriteFile(path, "x");
    fs::create_directories(folder + "/.lvt" + std::to_string(gone) + "-folder");

    tools::RemoveLeftoverWorkFiles(folder);
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(mine)); // this process runs
    for (const std::string& path : others) EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_TRUE(fs::exists(folder + "/.lvt" + std::to_string(gone) + "-folder")); // only files go

    EXPECT_EQ(tools::CreateWorkFile(folder + "/none"), "");
}

} // namespace
