// The reason line that failure messages carry, from what djvused really prints.
#include "tools/djvused_reason.h"

#include "tests/support/temp_dir.h"
#include "tests/support/test_books.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

TEST(DjvusedReason, IsTheFirstStarredLineOrElseTheLastLine) {
    struct Case {
        const char* what;
        std::string output, reason;
    };
    // The third case shows that trailing blanks and a carriage return are dropped and that empty
    // lines are skipped. The last case shows that a starred line of 5000 characters loses its
    // prefix and keeps only its first 300.
    const Case cases[] = {
        {"djvused's three starred lines",
         "*** page \"9\" not found\n*** (djvused.cpp:381)\n*** 'void verror()'\n", "page \"9\" not found"},
        {"output before the starred lines", "3\nset-txt\n*** [1-10100] Text layer hierarchy is corrupt\"\n",
         "[1-10100] Text layer hierarchy is corrupt\""},
        {"no starred line: the last line that holds something", "first\r\nsecond  \n\n", "second"},
        {"nothing", "", ""},
        {"a line of any length is cut", "*** " + std::string(5000, 'x') + "\n", std::string(300, 'x')},
    };
    for (const Case& c : cases) EXPECT_EQ(tools::DjvusedReason(c.output), c.reason) << c.what;
    // SystemReason turns an errno value into the system's message text for it.
    EXPECT_EQ(tools::SystemReason(ENOSPC), "No space left on device");
}

TEST(DjvusedReason, OfARealRunOnAFileThatIsNoBook) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "no book.djvu", "AT&TFORM, but not really\n");
    // djvused gets a file that is not a valid book, under a name with a space. The reason is taken
    // from both output streams joined together and must come out as one line with no star prefix
    // left.
    const auto run = testsupport::RunCommand({"djvused", dir / "no book.djvu", "-e", "n"});
    ASSERT_NE(run.exitCode, 0);
    const std::string reason = tools::DjvusedReason(run.out + run.err);
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(reason.find("***"), std::string::npos);
    EXPECT_EQ(reason.find('\n'), std::string::npos);
}

} // namespace
