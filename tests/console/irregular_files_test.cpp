// Inputs that are no regular files never stall quillet: a FIFO named like a work
// file, a device, and a list file without line ends are refused at once, with the
// existing messages and bounded memory. The timeout only catches a hang.
#include "tests/console/quillet_fixture.h"
#include "tests/support/memory_use.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using namespace consoletest;
using testsupport::CommandOptions;
using testsupport::CommandResult;

TEST_F(QuilletTest, SpecialFilesAreRefusedAtOnce) {
    std::filesystem::create_directory(dir / "f");
    Page("f/a.frf");
    ASSERT_EQ(mkfifo((dir / "f/x.frf").c_str(), 0600), 0);
    testsupport::WriteFile(dir / "fifo.lst", "f/x.frf\n");
    testsupport::WriteFile(dir / "device.lst", "/dev/zero\n");
    // 100 MB of zero bytes: one line with no end.
    testsupport::WriteFile(dir / "zeros.lst", "");
    std::filesystem::resize_file(dir / "zeros.lst", 100 * 1024 * 1024);
    const std::string cantOpenFifo = "\nCan't open file \"f/x.frf\" ";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int exitCode;
        std::string err;
        std::string out;
    } cases[] = {
        {"FIFO in a wildcard", {"-p", "1", "f/*.frf"}, 2, cantOpenFifo, ""},
        {"FIFO named alone", {"-p", "1", "f/x.frf"}, 2, cantOpenFifo, ""},
        {"FIFO in test mode", {"-t", "f/x.frf"}, 2, "", cantOpenFifo},
        {"FIFO in a list file", {"-p", "1", "@fifo.lst"}, 2, cantOpenFifo, ""},
        {"device in a list file", {"-p", "1", "@device.lst"}, 2, "\nCan't open file \"/dev/zero\" ", ""},
        {"FIFO as the list file",
         {"-p", "1", "@f/x.frf"},
         1,
         "\nError processing file name \"@f/x.frf\" ",
         ""},
        {"device as the list file",
         {"-p", "1", "@/dev/zero"},
         1,
         "\nError processing file name \"@/dev/zero\" ",
         ""},
        {"list without line ends",
         {"-p", "1", "@zeros.lst"},
         1,
         "\nError processing file name \"@zeros.lst\" ",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), kQuillet);
        CommandOptions options;
        options.workingDir = dir.Path().string();
        options.timeoutSeconds = 60;
        const CommandResult r = testsupport::RunCommand(args, options);
        ASSERT_FALSE(r.timedOut);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.err, c.err);
        if (!c.out.empty()) {
            EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
        }
    }
    EXPECT_LT(testsupport::PeakChildResidentKilobytes(), 32 * 1024);
}
