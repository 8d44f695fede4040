/*
 * Tests ConvertTextLayerToHtml, which reads an extract file of djvused set-txt blocks from one
 * stream and writes HTML to a second stream and error reports to a third. Each input is written to
 * a tmpfile and converted by ConvertStream. The output must begin with the header that
 * WriteHtmlHeader produces for the book's base name; the rest is compared with page separators,
 * row breaks, words and the closing tail. The cases cover the expression grammar, escapes and
 * hyphen joining, every nesting that djvused keeps, malformed input and its report, input too
 * large to hold in memory, and books burned and read back with the real djvused.
 */
#include "modes/text_layer_html.h"

#include "engine/html_page_writer.h"
#include "modes/extract_text_file.h"
#include "tests/support/memory_use.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_books.h"

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>
#include <vector>

namespace modes {
namespace {

using testsupport::TempDir;

// Everything written to a temporary stream.
std::string Contents(std::FILE* file) {
    std::string text;
    // Rewinds first, so the function works right after writes to the stream. It then reads in 64
    // KiB chunks until fread returns 0.
    std::rewind(file);
    char buffer[65536];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    return text;
}

std::string HtmlHeader(const std::string& title) {
    // The expected header comes from the same writer with a fresh OutputRecord, so the tests
    // compare against it rather than a copy of its text.
    std::FILE* file = std::tmpfile();
    engine::OutputRecord output;
    engine::WriteHtmlHeader(output, file, title);
    std::string header = Contents(file);
    std::fclose(file);
    return header;
}

// Written after the last page only when conversion succeeds; the error tests check that it is
// absent.
constexpr std::string_view kTail = "</BODY></HTML>\n";

struct Conversion {
    int result = 0;
    std::string body; // the HTML after its header
    std::string errors;
};

Conversion ConvertStream(std::FILE* input, const std::string& name = "book.djvu") {
    std::FILE* html = std::tmpfile();
    std::FILE* errors = std::tmpfile();
    Conversion c;
    c.result = ConvertTextLayerToHtml(input, html, name, errors);
    std::string page = Contents(html);
    // The title is the part after the last slash. If there is no slash, rfind gives npos, and npos
    // + 1 wraps to 0, so the whole name is used. For example, "/books/My Book.djvu" gives "My
    // Book.djvu".
    std::string header = HtmlHeader(name.substr(name.rfind('/') + 1));
    EXPECT_TRUE(page.starts_with(header)) << page;
    // The min keeps substr in range when the output is shorter than the header; the check above
    // has already reported that case.
    c.body = page.substr(std::min(header.size(), page.size()));
    c.errors = Contents(errors);
    std::fclose(html);
    std::fclose(errors);
    return c;
}

Conversion Convert(const std::string& input, const std::string& name = "book.djvu") {
    std::FILE* file = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), file);
    // Rewound so the converter reads from the first byte.
    std::rewind(file);
    Conversion c = ConvertStream(file, name);
    std::fclose(file);
    return c;
}

// A page of the extract file holding `expression` as djvused prints it.
std::string Page(int number, const std::string& expression) {
    // Line endings are mixed, with \r\n after the comment and select lines and \n elsewhere, and
    // an empty line comes before the closing dot, so the converter must accept both forms.
    return "# -------------------------------------\r\nselect " + std::to_string(number) + "\r\nset-txt\n" +
           expression + "\n\n.\n";
}

std::string File(const std::string& pages) {
    // Surrounds the pages with the remove-txt head and the save tail of an extract file.
    return "select; remove-txt\r\n" + pages + "save\r\n";
}

std::string Separator(int number) {
    // For example, Separator(5) holds "page:" with two blanks before the 5.
    return "\n<br>--------------- page:  " + std::to_string(number) + " -----------<br>&nbsp;&nbsp;";
}

// Written between rows of a page; the cases below show where a row ends with it and where words of
// two lines are joined instead.
constexpr std::string_view kRowBreak = "\n<br>&nbsp;&nbsp;";

TEST(ConvertTextLayerToHtml, WritesPagesLinesAndJoinedWords) {
    struct Case {
        const char* name;
        std::string expression;
        std::string text; // the HTML after the page separator
    };
    const std::string rowBreak(kRowBreak);
    // Hyphen rules, by case: "the inter-" followed by "international" drops the fragment because
    // the next line repeats the word whole. "inter-" followed by "national" keeps both, with a row
    // break between. A lone "-" word is dropped and its lines joined ("abc def"). "inter- " with
    // trailing blanks is joined into "international". In the escape case, \0012 is read as the
    // escape \001 followed by the digit 2.
    const Case cases[] = {
        {"one-line form, closers on the same line", "(page 0 0 200 100\n (line 1 2 3 4 \"hello world\"))",
         "hello world "},
        {"words on their own lines, the closer alone",
         "(page 0 0 200 100\n (line 1 2 3 4\n  (word 1 2 3 4 \"a\")\n  (word 1 2 3 4 \"b\")\n  )\n)",
         "a b " + rowBreak},
        {"a hyphenated word repeated whole on the next line",
         "(page 0 0 9 9\n (line 1 2 3 4 \"the inter-\")\n (line 1 2 3 4 \"international\"))",
         "the international "},
        {"a hyphen before another word",
         "(page 0 0 9 9\n (line 1 2 3 4 \"inter-\")\n (line 1 2 3 4 \"national\"))",
         "inter- " + rowBreak + "national "},
        {"a separate hyphen word", "(page 0 0 9 9\n (line 1 2 3 4 \"abc -\")\n (line 1 2 3 4 \"def\"))",
         "abc def "},
        {"a hyphen and two blanks",
         "(page 0 0 9 9\n (line 1 2 3 4 \"inter- \")\n (line 1 2 3 4 \"national\"))", "international "},
        {"strings: entities, octal escapes of three digits at most, C escapes",
         "(page 0 0 9 9\n (line 1 2 3 4 \"Tom & Jerry <say> \\042hi\\\" \\\\ caf\\303\\251 \\0012 a\\tb\"))",
         "Tom &amp; Jerry &lt;say&gt; &quot;hi&quot; \\ caf\xC3\xA9 \x01"
         "2 a\tb "},
        {"an unknown escape ends the visible text", "(page 0 0 9 9\n (line 1 2 3 4 \"ab\\qcd\"))", "ab "},
        {"columns, regions and paragraphs",
         "(page 0 0 9 9\n (column 0 0 9 9\n  (region 0 0 9 9\n   (para 0 0 9 9\n"
         "    (line 1 2 3 4 \"one\")\n    (line 1 2 3 4 \"two\"))\n"
         "   (para 0 0 9 9\n    (line 1 2 3 4\n     (word 1 2 3 4 \"three\")))))\n"
         " (column 0 0 9 9\n  (region 0 0 9 9\n   (para 0 0 9 9\n    (line 1 2 3 4 \"four\"))\n  )\n )\n)",
         "one " + rowBreak + "two three four "},
        {"keywords in any case, comments and blank lines skipped",
         "(PAGE 0 0 9 9\n# note\n\n\t(Line 1 2 3 4\n  (WORD 1 2 3 4 \"x\")))", "x "},
    };
    // Every case is page 5 of an extract file. The body must be exactly the separator, then the
    // text, then the tail, with an empty error stream.
    for (const Case& c : cases) {
        Conversion out = Convert(File(Page(5, c.expression)));
        EXPECT_EQ(out.result, 0) << c.name << out.errors;
        EXPECT_EQ(out.body, Separator(5) + c.text + std::string(kTail)) << c.name;
        EXPECT_EQ(out.errors, "") << c.name;
    }
}

TEST(ConvertTextLayerToHtml, AcceptsEveryLayoutDjvusedKeeps) {
    struct Case {
        const char* name;
        std::string expression;
        std::string text; // the HTML after the page separator
    };
    const std::string rowBreak(kRowBreak);
    // The char cases show that the characters of one word run together ("ab"). Characters standing
    // directly in a line form a word ("ok") that ends the row before the page-level "z".
    const Case cases[] = {
        {"a page holding one plain string", "(page 0 0 200 100 \"all the text\")", "all the text "},
        {"words straight in a page", "(page 0 0 9 9\n (word 1 2 3 4 \"x\")\n (word 1 2 3 4 \"y\"))", "x y "},
        {"a line straight in a column", "(page 0 0 9 9\n (column 0 0 9 9\n  (line 1 2 3 4 \"x\")))", "x "},
        {"a line straight in a region",
         "(page 0 0 9 9\n (column 0 0 9 9\n  (region 0 0 9 9\n   (line 1 2 3 4 \"x\"))))", "x "},
        {"words straight in a paragraph, then a line",
         "(page 0 0 9 9\n (para 0 0 9 9\n  (word 1 2 3 4 \"a\")\n  (word 1 2 3 4 \"b\"))\n"
         " (line 1 2 3 4 \"c\"))",
         "a b c "}, // paragraphs follow each other without a row break
        {"characters in words",
         "(page 0 0 9 9\n (line 1 2 3 4\n  (word 1 2 3 4\n   (char 1 2 3 4 \"a\")\n"
         "   (char 1 2 3 4 \"b\"))\n  (word 1 2 3 4 \"cd\")))",
         "ab cd "},
        {"characters straight in a line and in a page",
         "(page 0 0 9 9\n (line 1 2 3 4\n  (char 1 2 3 4 \"o\")\n  (char 1 2 3 4 \"k\"))\n"
         " (char 1 2 3 4 \"z\"))",
         "ok " + rowBreak + "z "},
        {"negative coordinates", "(page -5 -5 9 9\n (line -5 2 3 4\n  (word -5 -2 3 4 \"x\")))", "x "},
    };
    for (const Case& c : cases) {
        Conversion out = Convert(File(Page(5, c.expression)));
        EXPECT_EQ(out.result, 0) << c.name << out.errors;
        EXPECT_EQ(out.body, Separator(5) + c.text + std::string(kTail)) << c.name;
        EXPECT_EQ(out.errors, "") << c.name;
    }
}

TEST(ConvertTextLayerToHtml, ReportsInputThatIsNoTextLayer) {
    struct Case {
        const char* name;
        std::string input;
        std::string error; // after the document line
    };
    // At the end of input, the last line read is reported under the innermost zone still open, in
    // capitals; for example, an unclosed column yields "Invalid COLUMN line:" quoting its own
    // line. A zone that is not allowed is reported under its parent.
    const Case cases[] = {
        {"an unknown expression", "select 1\n(junk 1 2\n", "Invalid line:\n\"(junk 1 2\""},
        {"an unknown zone", "(page 0 0 9 9\n (table 1 2 3 4 \"x\"))\n",
         "Invalid PAGE line:\n\" (table 1 2 3 4 \"x\"))\""},
        {"a string without its closing quote", "(page 0 0 9 9\n (line 1 2 3 4\n  (word 1 2 3 4 \"x)))\n",
         "Invalid LINE line:\n\"  (word 1 2 3 4 \"x)))\""},
        {"the end inside a line element", "(page 0 0 9 9\n (line 1 2 3 4\n  (word 1 2 3 4 \"x\")\n",
         "Invalid LINE line:\n\"  (word 1 2 3 4 \"x\")\""},
        {"the end inside a column", "(page 0 0 9 9\n (column 0 0 9 9\n",
         "Invalid COLUMN line:\n\" (column 0 0 9 9\""},
        {"the end directly inside a page", "(page 0 0 9 9\n (line 1 2 3 4 \"x\")\n",
         "Invalid PAGE line:\n\" (line 1 2 3 4 \"x\")\""},
    };
    for (const Case& c : cases) {
        // A full path is passed so that the report can be checked to carry it unchanged, while the
        // header title uses only the base name.
        Conversion out = Convert(c.input, "/books/My Book.djvu");
        EXPECT_EQ(out.result, -1) << c.name;
        EXPECT_FALSE(out.body.ends_with(kTail)) << c.name;
        // On failure, result is -1 and the tail is never written.
        EXPECT_EQ(out.errors, "\n>### Error in file: \"/books/My Book.djvu\"\n>@@@ " + c.error) << c.name;
    }
}

TEST(ConvertTextLayerToHtml, ErrorReportsStayShort) {
    // A bad line of 5001 characters: the quoted part is cut, so exactly 399 characters follow the
    // fixed prefix, whatever the line's length.
    std::string longLine = "(" + std::string(5000, 'x');
    Conversion out = Convert(longLine + "\n");
    EXPECT_EQ(out.result, -1);
    EXPECT_EQ(out.errors.size(), std::string("\n>### Error in file: \"book.djvu\"\n>@@@ ").size() + 399);
}

TEST(ConvertTextLayerToHtml, HostileInputEndsCleanlyInBoundedMemory) {
    // A 64 MB string: its first MiB is written, and the rest of the book too.
    std::FILE* huge = std::tmpfile();
    // The page 1 string is 64 MiB long. After it, page 2 must still be converted, and only
    // kTextLayerLineLimit characters of the string appear in the output.
    std::fputs("select 1\n(page 0 0 9 9\n (line 1 2 3 4 \"", huge);
    const std::string piece(1 << 20, 'a');
    for (int i = 0; i < 64; ++i) std::fwrite(piece.data(), 1, piece.size(), huge);
    std::fputs("\"))\nselect 2\n(page 0 0 9 9 (line 1 2 3 4 \"after\"))\n", huge);
    std::rewind(huge);
    // The values are peaks, so the difference measures only growth during this conversion; 16 *
    // 1024 KB is 16 MiB, a quarter of the input.
    const long before = testsupport::PeakResidentKilobytes();
    Conversion out = ConvertStream(huge);
    EXPECT_LT(testsupport::PeakResidentKilobytes() - before, 16 * 1024);
    EXPECT_EQ(out.result, 0) << out.errors.substr(0, 200);
    EXPECT_NE(out.body.find(Separator(1) + std::string(kTextLayerLineLimit, 'a') + Separator(2) + "after "),
              std::string::npos);
    // Without its closing quote it is no text layer, and still read in bounded memory.
    std::rewind(huge);
    // The same file is cut short, so the string never closes, and it is converted again from the
    // start.
    if (ftruncate(fileno(huge), 40 + 64 * (1 << 20)) != 0) ADD_FAILURE();
    out = ConvertStream(huge);
    std::fclose(huge);
    EXPECT_EQ(out.result, -1);
    EXPECT_NE(out.errors.find("Invalid LINE line:"), std::string::npos) << out.errors.substr(0, 100);

    // A line element of millions of words: the words of its first MiB.
    std::FILE* words = std::tmpfile();
    // This makes 200000 words of 28 bytes each, about 5.6 MB in one line element. The body must
    // then be exactly kTextLayerLineLimit characters of text plus the tail.
    std::fputs("(page 0 0 9 9\n (line 1 2 3 4\n", words);
    for (int i = 0; i < 200000; ++i) std::fputs("  (word 1 2 3 4 \"abcdefgh\")\n", words);
    std::fputs("))\n", words);
    std::rewind(words);
    out = ConvertStream(words);
    std::fclose(words);
    EXPECT_EQ(out.result, 0);
    EXPECT_EQ(out.body.size(), kTextLayerLineLimit + kTail.size());

    // Binary junk: it converts or fails, and nothing else.
    unsigned seed = 11;
    // The seed is fixed, so the same junk is produced on every run. Odd rounds start inside an
    // open line zone, and the check is that the tail appears exactly when the result is 0.
    for (int round = 0; round < 50; ++round) {
        std::string junk = round % 2 ? "(page 0 0 9 9\n (line 1 2 3 4\n" : "";
        for (int i = 0; i < 5000; ++i) {
            seed = seed * 1103515245 + 12345;
            const char alphabet[] = "()\"\\ \n0123-#\x01\xFF(line (word (para (column (region";
            // When (seed >> 8) % 3 is 0, an arbitrary byte is used; otherwise a character is taken
            // from the alphabet. sizeof - 1 leaves out the terminating null.
            junk += (seed >> 8) % 3 == 0 ? static_cast<char>(seed >> 16)
                                         : alphabet[(seed >> 16) % (sizeof alphabet - 1)];
        }
        out = Convert(junk);
        EXPECT_TRUE(out.result == 0 || out.result == -1);
        EXPECT_EQ(out.result == 0, out.body.ends_with(kTail));
    }
}

// A book burned with the real djvused and read back the way the extract mode
// reads it, one `select N; output-txt` run per page.
TEST(ConvertTextLayerToHtml, ConvertsWhatTheRealDjvusedPrints) {
    TempDir dir;
    const std::string book = dir / "book.djvu";
    // Four pages are made, but only pages 1 to 3 are burned with text, so djvused prints nothing
    // for page 4.
    ASSERT_TRUE(testsupport::MakeDjvuBook(book, 4, 1000, 1400));
    testsupport::WriteFile(
        dir / "burn.txt",
        "select 1\nset-txt\n(page 0 0 1000 1400\n"
        " (line 100 1200 900 1250 \"Tom & Jerry <say> \\042hi\\042 caf\\303\\251\")\n"
        " (line 100 1100 900 1150 \"the inter-\")\n"
        " (line 100 1000 900 1050 \"international\")\n"
        " (line 100 900 900 950 \"inter-\")\n"
        " (line 100 800 900 850 \"national\")\n"
        " (line 100 700 900 750 \"abc -\")\n"
        " (line 100 600 900 650 \"def\"))\n.\n"
        "select 2\nset-txt\n(page 0 0 1000 1400\n"
        " (line 100 1200 900 1250 (word 100 1200 300 1250 \"the\") (word 400 1200 900 1250 \"inter-\"))\n"
        " (line 100 1100 900 1150 (word 100 1100 600 1150 \"international\") (word 700 1100 900 1150 "
        "\"word\"))\n"
        " (line 100 1000 900 1050 (word 100 1000 300 1050 \"inter-\"))\n"
        " (line 100 900 900 950 (word 100 900 300 950 \"national\") (word 400 900 500 950 \"-\"))\n"
        " (line 100 800 900 850 (word 100 800 300 850 \"next\")))\n.\n"
        "select 3\nset-txt\n(page 0 0 1000 1400\n"
        " (column 0 0 1000 1400 (region 0 0 1000 1400\n"
        "  (para 100 1000 900 1250 (line 100 1200 900 1250 \"first\") (line 100 1100 900 1150 \"para\"))\n"
        "  (para 100 600 900 950 (line 100 900 900 950 (word 100 900 900 950 \"second\"))))))\n.\n"
        "save\n");
    auto burn = testsupport::BurnScript(book, dir / "burn.txt");
    ASSERT_EQ(burn.exitCode, 0) << burn.err;

    std::string extract(kExtractFileHead);
    for (int page = 1; page <= 4; ++page) {
        auto run = testsupport::RunCommand(
            {"djvused", book, "-e", "select " + std::to_string(page) + ";output-txt;"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // Empty output means the page has no text; skipping it is what the check for "select 4"
        // confirms.
        if (!run.out.empty()) extract += ExtractFilePageBlock(page, run.out);
    }
    extract += kExtractFileTail;
    EXPECT_EQ(extract.find("select 4"), std::string::npos); // a page without text is left out

    const std::string rowBreak(kRowBreak);
    Conversion out = Convert(extract, "/books/book.djvu");
    EXPECT_EQ(out.errors, "");
    ASSERT_EQ(out.result, 0);
    // djvused's reprint is joined by the same hyphen rules as the hand-written cases. Page 2 is
    // the word-level version of page 1 and gives the same joins.
    EXPECT_EQ(out.body, Separator(1) + "Tom &amp; Jerry &lt;say&gt; &quot;hi&quot; caf\xC3\xA9 " + rowBreak +
                            "the international " + rowBreak + "inter- " + rowBreak + "national " + rowBreak +
                            "abc def " + //
                            Separator(2) + "the international word " + rowBreak + "inter- " + rowBreak +
                            "national next " + //
                            Separator(3) + "first " + rowBreak + "para second " + std::string(kTail));

    // djvused prints negative coordinates as they were burned; the text is kept.
    testsupport::WriteFile(dir / "negative.txt",
                           "select 4\nset-txt\n(page 0 0 1000 1400\n"
                           " (line -5 1200 900 1250 (word -5 1200 300 1250 \"x\")))\n.\nsave\n");
    // Page 4 now gets a line and a word that start at x = -5.
    burn = testsupport::BurnScript(book, dir / "negative.txt");
    ASSERT_EQ(burn.exitCode, 0) << burn.err;
    std::string page4 = testsupport::PageText(book, 4);
    out = Convert(std::string(kExtractFileHead) + ExtractFilePageBlock(4, page4) +
                  std::string(kExtractFileTail));
    EXPECT_EQ(out.result, 0) << out.errors;
    EXPECT_EQ(out.body, Separator(4) + "x " + std::string(kTail));
}

// Random zone trees in every nesting djvused keeps (a zone holds zones of later
// kinds only, any level may be skipped, text may stand in any zone), burned and
// read back with the real djvused: every word comes out, in order.
TEST(ConvertTextLayerToHtml, ConvertsRandomLayoutsThatDjvusedKeeps) {
    TempDir dir;
    const std::string book = dir / "book.djvu";
    constexpr int kPages = 12;
    ASSERT_TRUE(testsupport::MakeDjvuBook(book, kPages, 400, 400, 100));
    const char* kinds[] = {"page", "column", "region", "para", "line", "word", "char"};
    unsigned seed = 2024;
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245 + 12345;
        return (seed >> 16) % n;
    };
    int wordCount = 0;
    std::vector<std::string> words;
    // A zone of kind k: either a text (a new word) or children of later kinds.
    std::function<std::string(int, int)> zone = [&](int kind, int depth) {
        // x and y range over -10..289, so some zones have negative coordinates; widths and heights
        // range over 20..79.
        const int x = static_cast<int>(next(300)) - 10, y = static_cast<int>(next(300)) - 10;
        std::string text = std::string("(") + kinds[kind] + " " + std::to_string(x) + " " +
                           std::to_string(y) + " " + std::to_string(x + 20 + static_cast<int>(next(60))) +
                           " " + std::to_string(y + 20 + static_cast<int>(next(60)));
        // Index 6 is "char" and must hold text. Below that, a zone is a leaf at depth 4 or more,
        // or with one chance in four.
        if (kind == 6 || depth > 3 || next(4) == 0) {
            words.push_back("w" + std::to_string(++wordCount));
            return text + " \"" + words.back() + "\")";
        }
        const unsigned children = 1 + next(3);
        for (unsigned i = 0; i < children; ++i)
            text +=
                "\n" + zone(kind + 1 + static_cast<int>(next(static_cast<unsigned>(6 - kind))), depth + 1);
        return text + ")";
    };
    std::string script;
    // Indexed from 1; element 0 is unused.
    std::vector<std::vector<std::string>> pageWords(kPages + 1);
    for (int page = 1; page <= kPages; ++page) {
        words.clear();
        script += "select " + std::to_string(page) + "\nset-txt\n" + zone(0, 0) + "\n.\n";
        pageWords[page] = words;
    }
    testsupport::WriteFile(dir / "burn.txt", script + "save\n");
    const auto burn = testsupport::BurnScript(book, dir / "burn.txt");
    ASSERT_EQ(burn.exitCode, 0) << burn.err;

    std::string extract(kExtractFileHead);
    for (int page = 1; page <= kPages; ++page)
        extract += ExtractFilePageBlock(page, testsupport::PageText(book, page));
    extract += kExtractFileTail;
    const Conversion out = Convert(extract);
    EXPECT_EQ(out.errors, "");
    ASSERT_EQ(out.result, 0);
    // Matching moves only forward: each separator, and then each word of that page, must be found
    // after the previous match, so the order of words is checked as well.
    std::size_t at = 0;
    for (int page = 1; page <= kPages; ++page) {
        at = out.body.find(Separator(page), at);
        ASSERT_NE(at, std::string::npos) << page;
        for (const std::string& word : pageWords[page]) {
            // Characters of one word run together, so a word may follow another without a blank.
            const std::size_t found = out.body.find(word, at);
            ASSERT_NE(found, std::string::npos) << word << " of page " << page << "\n" << extract;
            at = found + word.size();
        }
    }
    EXPECT_TRUE(out.body.ends_with(kTail));
}

} // namespace
} // namespace modes
