/*
 * These tests check the HTML page writer's output byte for byte. HtmlOf runs a WriterRun in HTML
 * mode, begins page 7 and passes each string as one block's text, then compares the fixed header,
 * a page separator and one "<br>&nbsp;&nbsp;" paragraph per block with text. HtmlTitleFor is
 * checked on its own for the title it derives from an output path.
 */
#include "engine/html_page_writer.h"
#include "tests/engine/script_writer_fixture.h"

#include <gtest/gtest.h>

using namespace engine;
using enginetest::WriterRun;

namespace {

const std::string kHeader = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n"
                            "<HTML><HEAD><TITLE>book.djvu</TITLE>\n"
                            "<META content=\"text/html; charset=utf-8\" http-equiv=Content-Type>\n"
                            "<META content=\"MSHTML 5.00.2614.3500\" name=GENERATOR></HEAD>\n"
                            "<BODY bgColor=#ffffff> \n"
                            "<br>\n";

std::string HtmlOf(const std::vector<std::u16string>& blocks) {
    WriterRun::Options options;
    options.html = true;
    WriterRun run(options);
    run.Writer().BeginPage(7, 100, 100);
    for (const auto& text : blocks) run.Writer().SetBlockText(text.data(), static_cast<int>(text.size()));
    return run.Html();
}

} // namespace

TEST(HtmlWriter, PageWithParagraphsHasTheExactShape) {
    // In block text, \x02 becomes a space, \x01\x02 joins word halves with nothing between, and &,
    // <, > and " become entities.
    EXPECT_EQ(HtmlOf({u"Tom & Jerry\x02say <hi> \"x\"", u"inter\x01\x02national"}),
              kHeader + "\n<br>------------ page 7 --------------"
                        "\n<br>&nbsp;&nbsp;Tom &amp; Jerry say &lt;hi&gt; &quot;x&quot;"
                        "\n<br>&nbsp;&nbsp;international"
                        "</BODY></HTML>\n");
}

TEST(HtmlWriter, BlankLinesAddNothingAndTextStaysUtf8) {
    // The blank middle line and the separators around it collapse into one space. U+0416 is
    // written as its two UTF-8 bytes, and an empty block list gives only the page separator.
    EXPECT_EQ(HtmlOf({u"a\x02   \x02\t\u0416b"}),
              kHeader + "\n<br>------------ page 7 --------------\n<br>&nbsp;&nbsp;a \xd0\x96"
                        "b</BODY></HTML>\n");
    EXPECT_EQ(HtmlOf({}), kHeader + "\n<br>------------ page 7 --------------</BODY></HTML>\n");
}

TEST(HtmlWriter, TitleDropsTxtOnlyAfterDjvuOrDjv) {
    // ".txt" is dropped only after ".djvu" or ".djv", and the match is case-sensitive, so
    // upper-case BOOK.DJVU.TXT is kept whole.
    EXPECT_EQ(HtmlTitleFor("out/book.djvu.txt"), "out/book.djvu");
    EXPECT_EQ(HtmlTitleFor("book.djv.txt"), "book.djv");
    EXPECT_EQ(HtmlTitleFor("book.txt"), "book.txt");
    EXPECT_EQ(HtmlTitleFor("BOOK.DJVU.TXT"), "BOOK.DJVU.TXT");
}
