// Output that cannot be written fails the run: a full device, a closed standard
// output and a full disk each end quillet with result 4 and a message naming the
// output and the system's reason, and no "save" follows a failed write.
#include "tests/console/quillet_fixture.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sys/mount.h>

using namespace consoletest;
using testsupport::CommandOptions;
using testsupport::CommandResult;

namespace {

// The pattern is passed as one argument, unexpanded, for quillet itself to expand.
const std::string kSampleProject = std::string(SAMPLES_DIR) + "/project/*.frf";

// The system's own text for an error number, so that the expected messages match the host's
// wording.
std::string Reason(int error) {
    return std::strerror(error);
}

// Unlike the fixture's Quillet, this takes CommandOptions, so a test can redirect or close
// standard output. The working folder is set only if the options set it.
CommandResult QuilletWith(std::vector<std::string> args, const CommandOptions& options) {
    args.insert(args.begin(), kQuillet);
    return testsupport::RunCommand(args, options);
}

// A tmpfs of `kilobytes` mounted over a folder for as long as it lives.
class SmallDisk {
  public:
    // mount needs privileges. When it fails, errno is kept so that the test can skip and give the
    // reason.
    SmallDisk(const std::string& folder, int kilobytes) : folder_(folder) {
        std::filesystem::create_directories(folder);
        const std::string size = "size=" + std::to_string(kilobytes) + "k";
        mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) == 0;
        if (!mounted_) error_ = errno;
    }
    ~SmallDisk() {
        // Only a folder this object mounted is unmounted. MNT_DETACH lets go even while the mount
        // is still in use.
        if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    int Error() const { return error_; }

  private:
    std::string folder_;
    bool mounted_ = false;
    int error_ = 0;
};

} // namespace

// Standard output is /dev/full, where writes fail with ENOSPC, or closed, which gives EBADF. In
// the last case the -picf file itself is /dev/full while standard output is collected. Every case
// must end with result 4 and a message at the end of standard error.
TEST_F(QuilletTest, FailedWritesToStandardOutputOrAFileFailTheRun) {
    enum Output { kFull, kClosed, kCollected }; // standard output: /dev/full, closed, or a file
    const std::string noSpace = Reason(ENOSPC), closed = Reason(EBADF);
    struct Case {
        const char* what;
        std::vector<std::string> args;
        Output output;
        std::string message;
    } cases[] = {
        {"script", {"-p", "1", kSampleProject}, kFull, "standard output: " + noSpace},
        {"script, closed", {"-p", "1", kSampleProject}, kClosed, "standard output: " + closed},
        {"test report", {"-t", kSampleProject}, kFull, "standard output: " + noSpace},
        {"test report, closed", {"-t", kSampleProject}, kClosed, "standard output: " + closed},
        {"picture dump", {"-g", "-pic", kSampleProject}, kFull, "standard output: " + noSpace},
        {"image paths", {"-g", "-pn1", kSampleProject}, kFull, "standard output: " + noSpace},
        {"image names, closed", {"-g", "-pn2", kSampleProject}, kClosed, "standard output: " + closed},
        {"picture dump file",
         {"-g", "-picf", "/dev/full", kSampleProject},
         kCollected,
         "\"/dev/full\": " + noSpace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CommandOptions options;
        if (c.output == kFull) options.stdoutPath = "/dev/full";
        options.closeStdout = c.output == kClosed;
        const CommandResult r = QuilletWith(c.args, options);
        EXPECT_EQ(r.exitCode, 4);
        EXPECT_TRUE(r.err.ends_with("\nError writing to " + c.message)) << r.err;
    }
}

// Forty copies of page 2, named p10 to p49, give a script of more than 100 KB, which is written
// onto a 64 KB tmpfs.
TEST_F(QuilletTest, AFullDiskCutsTheScriptWithoutSave) {
    // Forty pages make a script larger than the disk.
    for (int i = 10; i < 50; ++i)
        std::filesystem::copy_file(std::string(SAMPLES_DIR) + "/project/page0002.frf",
                                   dir / ("p" + std::to_string(i) + ".frf"));
    const CommandResult whole = Quillet({"-p", "1", "*.frf"});
    ASSERT_EQ(whole.exitCode, 0) << whole.err;
    ASSERT_GT(whole.out.size(), 100u * 1024);

    SmallDisk disk(dir / "disk", 64);
    if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here: " << Reason(disk.Error());
    CommandOptions options;
    options.workingDir = dir.Path().string();
    options.stdoutPath = dir / "disk/book.djvu.txt";
    const CommandResult r = QuilletWith({"-p", "1", "*.frf"}, options);
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_EQ(r.err, "\nError writing to standard output: " + Reason(ENOSPC));
    const std::string written = testsupport::ReadFile(options.stdoutPath);
    // What reached the disk must be an unchanged prefix of the full script, shorter than it, and
    // without the closing save.
    EXPECT_TRUE(whole.out.starts_with(written));
    EXPECT_LT(written.size(), whole.out.size());
    EXPECT_EQ(written.find("save"), std::string::npos);
}
