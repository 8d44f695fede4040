// The reader of extracted text layers for the hOCR and ALTO writers: the zones
// djvused keeps become pages of blocks of lines of words on top-down boxes.
#include "engine/page_layout.h"
#include "modes/text_layer_layout.h"

#include "engine/codepage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace modes {
namespace {

// Each page as "page N WxH", each block as "|", each line as its words "text@l,t,r,b".
class Recorder : public engine::PageCollector {
  public:
    // Grows in call order, one page text per WritePage and then "end" from WriteTail, so a whole
    // conversion can be compared as one string.
    std::string out;

  private:
    // Prints the page header, then for each block a bare "|" line followed by one text line per
    // layout line; a page with no blocks prints only its header, as the textless-page case
    // expects.
    void WritePage(const Page& page) override {
        out += "page " + std::to_string(page.number) + " " + std::to_string(page.width) + "x" +
               std::to_string(page.height) + "\n";
        for (const auto& block : page.blocks) {
            out += "|\n";
            for (const engine::LayoutLine& line : block) {
                // Every word is followed by a space, so a line of words a and b reads
                // "a@10,10,40,50 b@50,10,90,50 " with a trailing space before its newline.
                for (const engine::LayoutWord& word : line.words)
                    out += engine::Utf16ToUtf8(word.text) + "@" + std::to_string(word.box.left) + "," +
                           std::to_string(word.box.top) + "," + std::to_string(word.box.right) + "," +
                           std::to_string(word.box.bottom) + " ";
                out += "\n";
            }
        }
    }
    // Closes the record; the malformed-input test expects no "end" in the layout, so on those
    // inputs the tail is not reached.
    void WriteTail() override { out += "end\n"; }
};

// What one conversion gives back: its return code (0 in the good cases, -1 for malformed input),
// the recorded layout, and all text written to the error stream.
struct Result {
    int code;
    std::string layout, errors;
};

Result Read(const std::string& text) {
    // fmemopen takes a non-const buffer, hence the cast; mode "rb" only reads it, so the caller's
    // string is left as it was.
    std::FILE* input = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
    char* report = nullptr;
    std::size_t size = 0;
    // open_memstream allocates into report and only settles report and size when the stream is
    // flushed or closed, which is why errors is closed before the string is built from it and the
    // buffer freed.
    std::FILE* errors = open_memstream(&report, &size);
    Recorder recorder;
    // The book name here is what error messages cite; the second test looks for it in the report.
    const int code = ConvertTextLayerToLayout(input, recorder, "dir/book.djvu", errors);
    std::fclose(errors);
    std::fclose(input);
    Result result{code, recorder.out, std::string(report, size)};
    std::free(report);
    return result;
}

// Boxes turn from bottom-up to top-down against the page height: on a page 200 high the word 10
// 150 40 190 gets top 200-190=10 and bottom 200-150=50, giving a@10,10,40,50; the range case -5
// -10 70000 250 gives left 0, top 200-250=-50 held at 0, right held at 65535 and bottom
// 200+10=210.
TEST(TextLayerLayout, ZonesBecomeBlocksOfLinesOfWordsOnFlippedBoxes) {
    struct Case {
        const char* what;
        std::string input, layout;
    };
    // "select 3" numbers the page 3, while input without select gives page 1; text standing on the
    // page splits at the double space into two words, each on the page's box; each zone holding
    // lines becomes its own block in input order; the quote character joins x into a word boxed
    // 0..9, and the blank character closes the word without being printed.
    const Case cases[] = {
        {"text standing in the page: one line on the page's box",
         "select 3\nset-txt\n(page 0 0 100 200 \"two  words\")\n.\n",
         "page 3 100x200\n|\ntwo@0,0,100,200 words@0,0,100,200 \nend\n"},
        {"words standing in a paragraph: one line; each zone with lines is a block",
         "(page 0 0 100 200 (para 0 100 100 200 (word 10 150 40 190 \"a\") (word 50 150 90 190 \"b\"))\n"
         " (para 0 0 100 100 (line 0 0 100 50 (word 0 0 10 50 \"c\"))))\n",
         "page 1 100x200\n|\na@10,10,40,50 b@50,10,90,50 \n|\nc@0,150,10,200 \nend\n"},
        {"characters make their word; a blank character ends it; escapes decoded",
         "(page 0 0 100 100 (line 0 0 100 10 (char 0 0 5 10 \"x\") (char 5 0 9 10 \"\\\"\")"
         " (char 9 0 10 10 \" \") (char 20 0 30 10 \"\\320\\257\")))\n",
         "page 1 100x100\n|\nx\"@0,90,9,100 Я@20,90,30,100 \nend\n"},
        {"coordinates beyond the page are held in range",
         "(page 0 0 100 200 (word -5 -10 70000 250 \"z\"))\n", "page 1 100x200\n|\nz@0,0,65535,210 \nend\n"},
        {"a page without text", "select 2\nset-txt\n(page 0 0 10 10)\n.\nsave\n", "page 2 10x10\nend\n"},
    };
    // Every case must convert with code 0; a failure prints the error report beside the code.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result result = Read(c.input);
        EXPECT_EQ(result.code, 0) << result.errors;
        EXPECT_EQ(result.layout, c.layout);
    }
}

TEST(TextLayerLayout, WhatIsNoTextLayerIsNamedWithItsLine) {
    // Each input goes wrong on its second line, after "select 1": an unclosed page, an unknown
    // zone name, an unterminated string.
    const char* const inputs[] = {"select 1\n(page 0 0 10 10 (line 0 0 5 5 \"x\")\n",
                                  "select 1\n(page 0 0 10 10 (lime 0 0 5 5 \"x\"))\n",
                                  "select 1\n(page 0 0 10 10 (line 0 0 5 5 \"x))\n"};
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        const Result result = Read(input);
        // A failed read returns -1, names the book and the line in the report, and records no
        // tail.
        EXPECT_EQ(result.code, -1);
        EXPECT_NE(result.errors.find("Error in file: \"dir/book.djvu\""), std::string::npos) << result.errors;
        EXPECT_NE(result.errors.find("line 2"), std::string::npos) << result.errors;
        EXPECT_EQ(result.layout.find("end"), std::string::npos);
    }
}

} // namespace
} // namespace modes
