// Work files of every version read into a script that the real djvused burns
// into a real book; the hidden text read back is the page's text.
#include "tests/engine/frf_reader_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_books.h"

using namespace enginetest;
using namespace testsupport;

TEST_F(FrfReaderTest, SamplePagesBurnIntoARealBook) {
    TempDir dir;
    const std::string book = dir / "book.djvu";
    ASSERT_TRUE(MakeDjvuBook(book, 4, 2480, 3508, 300));
    std::string script;
    for (int version : {6, 10, 15, 27}) {
        reading.pageNumber = 1 + (version == 6 ? 0 : version == 10 ? 1 : version == 15 ? 2 : 3);
        FrfOutcome outcome = Read(SampleFrfPage(version));
        ASSERT_EQ(outcome.page.status, engine::FRF_OK) << version;
        script += outcome.script.substr(0, outcome.script.find("\n\nsave\n"));
    }
    WriteFile(dir / "book.txt", script + "\n\nsave\n");
    CommandResult burn = BurnScript(book, dir / "book.txt");
    ASSERT_EQ(burn.exitCode, 0) << burn.err;
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(page);
        const std::string text = UnescapeDjvusedText(PageText(book, page));
        EXPECT_NE(text.find("(word 100 3348 258 3368 \"international\")"), std::string::npos) << text;
        EXPECT_NE(text.find("\"Привет,\""), std::string::npos);
        EXPECT_NE(text.find("\"Value\""), std::string::npos);
    }
}
