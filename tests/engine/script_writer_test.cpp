/*
 * Checks the djvused script a ScriptWriter produces, driven through WriterRun: the exact page
 * frame, the line, word and character levels, octal escaping, repair of zero-size and missing
 * geometry, hyphen joining across lines, blocks and pages, suppression, scaling and holding
 * coordinates in djvulibre's range. Each test begins a page, feeds one or more blocks and reads
 * Script(), which finishes the writer, so a page left open is still closed. Every expected box is
 * written as left, page height minus top, right, page height minus bottom.
 */
#include "tests/engine/script_writer_fixture.h"
#include "tests/support/script_shape.h"

#include <gtest/gtest.h>

using namespace engine;
using enginetest::BoxesFor;
using enginetest::LineSpec;
using enginetest::WriterRun;

namespace {

// Each page opens with a separator comment, selects its page, drops any old text and starts a
// set-txt expression sized to the page.
const std::string kPageHead =
    "\n# -------------------------------------\nselect 1\nremove-txt\nset-txt\n(page 0 0 1000 1400";
// After the page closes, a lone dot line ends the set-txt input and save writes the book.
const std::string kPageTail = "\n)\n\n.\n\n\nsave\n";

// Two lines, "to be" and "ok", with a box for every unit.
void TwoLineBlock(WriterRun& run) {
    std::u16string text = u"to be\x02ok";
    // Ten pixels per unit from 100; the \x02 that ends the first line is counted in its 6 units,
    // and its box is then narrowed to 150..151, where the expected word be ends.
    auto boxes = BoxesFor(u"to be\x02", 100, 100, 120);
    boxes[5] = {150, 100, 151, 120};
    for (auto b : BoxesFor(u"ok", 100, 200, 220)) boxes.push_back(b);
    boxes.push_back({});
    run.Block(text, boxes, {{100, 100, 151, 120, 6}, {100, 200, 120, 220, 2}}, {100, 100, 151, 220});
}

// Word at the end of one line hyphenated into the next: inter¬ / national.
void HyphenatedBlock(WriterRun& run, std::u16string second = u"national") {
    std::u16string first = u"inter\x01\x02";
    std::u16string text = first + second;
    auto boxes = BoxesFor(first, 100, 100, 120);
    for (auto b : BoxesFor(second, 100, 200, 220)) boxes.push_back(b);
    boxes.push_back({});
    run.Block(text, boxes,
              {{100, 100, 170, 120, static_cast<uint32_t>(first.size())},
               {100, 200, static_cast<uint32_t>(100 + 10 * second.size()), 220,
                static_cast<uint32_t>(second.size())}},
              {100, 100, 180, 220});
}

} // namespace

// Top 100 and bottom 120 on a 1400-high page become 1300 and 1280.
TEST(ScriptWriter, WordModePageHasTheExactShape) {
    WriterRun run;
    run.Writer().BeginPage(1, 1000, 1400);
    TwoLineBlock(run);
    run.Writer().EndPage();
    EXPECT_EQ(run.Script(), kPageHead +
                                "\n (line 100 1300 151 1280"
                                "\n  (word 100 1300 120 1280 \"to\")"
                                "\n  (word 130 1300 151 1280 \"be\"))"
                                "\n (line 100 1200 120 1180"
                                "\n  (word 100 1200 120 1180 \"ok\"))" +
                                kPageTail);
}

// No EndPage here: Script() closes the open page, and the tail is the same as with an explicit
// end.
TEST(ScriptWriter, LineModeJoinsTheWordsOfALine) {
    WriterRun::Options options;
    options.textLevel = 1;
    WriterRun run(options);
    run.Writer().BeginPage(1, 1000, 1400);
    TwoLineBlock(run);
    EXPECT_EQ(run.Script(), kPageHead +
                                "\n (line 100 1300 151 1280 \"to be\")"
                                "\n (line 100 1200 120 1180 \"ok\")" +
                                kPageTail);
}

// The tab is written as a blank character, and the \x02 separator, though it has a box and is
// counted in the line's 4, gets no char zone.
TEST(ScriptWriter, CharacterModeWritesEveryCharacterButTheSeparator) {
    WriterRun::Options options;
    options.textLevel = 3;
    WriterRun run(options);
    run.Writer().BeginPage(1, 1000, 1400);
    std::u16string text = u"a\tb\x02";
    text += u"c";
    auto boxes = BoxesFor(u"a\tb\x02", 0, 100, 120);
    boxes.push_back({0, 200, 10, 220});
    boxes.push_back({});
    run.Block(text, boxes, {{0, 100, 40, 120, 4}, {0, 200, 10, 220, 1}}, {0, 100, 40, 220});
    EXPECT_EQ(run.Script(), kPageHead +
                                "\n (line 0 1300 40 1280"
                                "\n  (char 0 1300 10 1280 \"a\")"
                                "\n  (char 10 1300 20 1280 \" \")"
                                "\n  (char 20 1300 30 1280 \"b\"))"
                                "\n (line 0 1200 10 1180"
                                "\n  (char 0 1200 10 1180 \"c\"))" +
                                kPageTail);
}

// Parentheses, quotes and backslashes, which would break the zone syntax, are written as octal
// just like non-ASCII bytes.
TEST(ScriptWriter, ItemsAreEscapedOctalUtf8) {
    struct Case {
        std::u16string word;
        std::string written;
    } cases[] = {
        {u"Ab(x)", "Ab\\050x\\051"},
        {u"say\"hi\"", "say\\042hi\\042"},
        {u"back\\slash", "back\\134slash"},
        {u"caf\u00e9", "caf\\303\\251"},
        {u"\u0416", "\\320\\226"},
        // A line feed, a lone "." and another line feed would end set-txt early.
        {u"a\n.\nb", "a\\012.\\012b"},
        {u"del\x7f", "del\\177"},
    };
    for (const auto& c : cases) {
        WriterRun run;
        run.Writer().BeginPage(1, 1000, 1400);
        auto boxes = BoxesFor(c.word, 0, 100, 120);
        boxes.push_back({});
        run.Block(c.word, boxes, {{0, 100, 100, 120, static_cast<uint32_t>(c.word.size())}},
                  {0, 100, 100, 120});
        std::string script = run.Script();
        // Looking for the closing quote and parenthesis checks that the escaped form is the whole
        // word.
        EXPECT_NE(script.find(" \"" + c.written + "\")"), std::string::npos) << script;
    }
}

// A zero-width box widens rightwards by a pixel, so a at 50..50 becomes 50..51; b's zero height
// 110..110 becomes 110..111, written 1290 and 1289; the flat line at 100 becomes 1300 and 1299.
TEST(ScriptWriter, ZeroSizeBoxesGetOnePixel) {
    WriterRun::Options options;
    options.textLevel = 3;
    WriterRun run(options);
    run.Writer().BeginPage(1, 1000, 1400);
    // A box of zero width and one of zero height; the line's own rectangle is flat too.
    run.Block(u"ab", {{50, 100, 50, 120}, {60, 110, 70, 110}, {}}, {{50, 100, 70, 100, 2}},
              {50, 100, 70, 120});
    std::string script = run.Script();
    EXPECT_NE(script.find("\n (line 50 1300 70 1299"), std::string::npos) << script;
    EXPECT_NE(script.find("(char 50 1300 51 1280 \"a\")"), std::string::npos) << script;
    EXPECT_NE(script.find("(char 60 1290 70 1289 \"b\")"), std::string::npos) << script;
}

TEST(ScriptWriter, MissingGeometryIsRepairedFromLinesAndBlock) {
    WriterRun run;
    run.Writer().BeginPage(1, 1000, 1400);
    // No boxes at all and no line rectangles: three lines share the block height.
    std::u16string text = u"one\x02two\x02six";
    run.Writer().SetBlockText(text.data(), static_cast<int>(text.size()));
    run.Writer().BeginCharBoxes(0);
    // Counts 4, 4 and 3 include each line's \x02 separator.
    for (int i = 0; i < 3; ++i) run.Writer().AddLine(0, 0, 0, 0, i < 2 ? 4 : 3);
    run.Writer().WriteBlock(100, 100, 400, 400);
    std::string script = run.Script();
    // Each line is 100 pixels high at its position; its left edge is the block's.
    EXPECT_NE(script.find("\n (line 100 1300 101 1200"), std::string::npos) << script;
    EXPECT_NE(script.find("\n (line 100 1200 101 1100"), std::string::npos) << script;
    EXPECT_NE(script.find("\n (line 100 1100 101 1000"), std::string::npos) << script;
    // The text is written even though no geometry came with it.
    EXPECT_NE(script.find("\"six\""), std::string::npos);
}

TEST(ScriptWriter, RunsOfMissingBoxesShareTheGapToTheNextBox) {
    WriterRun::Options options;
    options.textLevel = 3;
    WriterRun run(options);
    run.Writer().BeginPage(1, 1000, 1400);
    // a [missing] [missing] d: the two missing boxes split the 40 pixels between a and d.
    run.Block(u"abcd", {{100, 100, 110, 120}, {}, {}, {150, 100, 160, 120}, {}}, {{100, 100, 160, 120, 4}},
              {100, 100, 160, 120});
    std::string script = run.Script();
    // a ends at 110 and d starts at 150, so b takes 110..130 and c 130..150.
    EXPECT_NE(script.find("(char 110 1300 130 1280 \"b\")"), std::string::npos) << script;
    EXPECT_NE(script.find("(char 130 1300 150 1280 \"c\")"), std::string::npos) << script;
}

TEST(ScriptWriter, HyphenatedWordIsJoinedOrKept) {
    {
        WriterRun run;
        run.Writer().BeginPage(1, 1000, 1400);
        HyphenatedBlock(run);
        std::string script = run.Script();
        // The first part's place holds a blank; the whole word stands at the continuation.
        EXPECT_NE(script.find("(word 100 1300 170 1280 \" \")"), std::string::npos) << script;
        // national's eight units at ten pixels end at 180, so the joined word takes the
        // continuation's box.
        EXPECT_NE(script.find("(word 100 1200 180 1180 \"international\")"), std::string::npos) << script;
    }
    {
        WriterRun::Options options;
        // With joining off, the first part keeps a visible hyphen and each part keeps its own box.
        options.joinHyphens = false;
        WriterRun run(options);
        run.Writer().BeginPage(1, 1000, 1400);
        HyphenatedBlock(run);
        std::string script = run.Script();
        EXPECT_NE(script.find("(word 100 1300 170 1280 \"inter-\")"), std::string::npos) << script;
        EXPECT_NE(script.find("(word 100 1200 180 1180 \"national\")"), std::string::npos) << script;
    }
}

TEST(ScriptWriter, HyphenCarryCollectsEveryPartAndCrossesPages) {
    WriterRun run;
    run.Writer().BeginPage(1, 1000, 1400);
    // inter¬ / na¬ / tional: three lines of one word.
    std::u16string text = u"inter\x01\x02na\x01\x02tional";
    auto boxes = BoxesFor(text, 100, 100, 120);
    boxes.push_back({});
    // Each part's line count covers its \x01 and \x02, so 7, 4 and 6 units make up the 17 of the
    // text.
    run.Block(text, boxes, {{100, 100, 170, 120, 7}, {170, 100, 210, 120, 4}, {210, 100, 270, 120, 6}},
              {100, 100, 270, 120});
    // A word hyphenated at the end of a page joins the first word of the next page.
    std::u16string last = u"con\x01";
    // This block ends on \x01 with no line separator, yet its part is still carried.
    boxes = BoxesFor(last, 100, 300, 320);
    boxes.push_back({});
    run.Block(last, boxes, {{100, 300, 140, 320, 4}}, {100, 300, 140, 320});
    run.Writer().EndPage();
    run.Writer().BeginPage(2, 1000, 1400);
    std::u16string next = u"tinued";
    boxes = BoxesFor(next, 100, 100, 120);
    boxes.push_back({});
    run.Block(next, boxes, {{100, 100, 160, 120, 6}}, {100, 100, 160, 120});
    std::string script = run.Script();
    EXPECT_NE(script.find("\"international\""), std::string::npos) << script;
    EXPECT_NE(script.find("\"continued\""), std::string::npos) << script;
    // The joined word must stand after select 2, on the page where the word ends.
    EXPECT_LT(script.find("select 2"), script.find("\"continued\""));
}

TEST(ScriptWriter, SuppressWritesNothingAndPageMinusOneHasNoSelect) {
    WriterRun::Options options;
    options.suppress = true;
    WriterRun quiet(options);
    quiet.Writer().BeginPage(1, 1000, 1400);
    TwoLineBlock(quiet);
    // Suppression yields an empty script even after Finish.
    EXPECT_EQ(quiet.Script(), "");

    WriterRun run;
    // Page -1 leaves out the select line; the rest of the frame is written even for a page with no
    // blocks.
    run.Writer().BeginPage(-1, 1000, 1400);
    run.Writer().EndPage();
    EXPECT_EQ(run.Script(),
              "\n# -------------------------------------\nremove-txt\nset-txt\n(page 0 0 1000 1400" +
                  kPageTail);
}

TEST(ScriptWriter, ScaleAppliesOnceToEveryCoordinate) {
    WriterRun run;
    // SetScale(1, 2) halves every input coordinate, page size included: 2000 × 2800 becomes 1000 ×
    // 1400.
    run.Writer().SetScale(1, 2);
    run.Writer().BeginPage(1, 2000, 2800);
    TwoLineBlock(run);
    std::string script = run.Script();
    EXPECT_NE(script.find("(page 0 0 1000 1400"), std::string::npos);
    // Top 100 halves to 50, written 1400 - 50 = 1350; the line's right 151 halves to 75, the
    // fraction dropped.
    EXPECT_NE(script.find("\n (line 50 1350 75 1340"), std::string::npos) << script;
    EXPECT_NE(script.find("(word 50 1350 60 1340 \"to\")"), std::string::npos) << script;
}

TEST(ScriptWriter, LineCoordinatesKeepTheirLow16Bits) {
    WriterRun run;
    run.Writer().BeginPage(1, 1000, 1400);
    auto boxes = BoxesFor(u"x", 10, 10, 20);
    boxes.push_back({});
    // 70000 keeps its low 16 bits, 70000 - 65536 = 4464, and 70010 becomes 4474.
    run.Block(u"x", boxes, {{70000, 10, 70010, 20, 1}}, {10, 10, 20, 20});
    EXPECT_NE(run.Script().find("\n (line 4464 1390 4474 1380"), std::string::npos);
}

// What a damaged work file can make the reader pass on: the writer keeps every
// word whole and never reaches outside its data.
TEST(ScriptWriter, OddInputIsWrittenWholeAndBalanced) {
    WriterRun run;
    run.Writer().BeginPage(1, 1000, 1400);
    // A 3000-character line (no length limit) and a first part of 900 characters.
    std::u16string longWord(3000, u'w');
    std::u16string longFirst(900, u'p');
    std::u16string text = longWord + u" " + longFirst + u"\x01\x02" + u"q";
    // Every unit, the terminator included, gets the same small box, so only the text and the
    // counts vary.
    std::vector<CharBox> boxes(text.size() + 1, CharBox{10, 10, 20, 20});
    // The first line counts everything but the final q, which forms the second line and completes
    // the 900-character first part.
    run.Block(text, boxes, {{10, 10, 20, 20, static_cast<uint32_t>(text.size() - 1)}, {10, 30, 20, 40, 1}},
              {10, 10, 20, 40});
    // Counts that run past the text, more boxes than announced, a word that
    // converts to nothing, and a huge announced box count with no boxes.
    std::u16string odd(u"\0zz ok", 6);
    run.Writer().SetBlockText(odd.data(), static_cast<int>(odd.size()));
    run.Writer().BeginCharBoxes(2);
    for (int i = 0; i < 10; ++i) run.Writer().AddCharBox(1, 1, 2, 2);
    // Line counts of four billion and 7 both reach past the six units of text.
    run.Writer().AddLine(1, 1, 9, 9, 4000000000u);
    run.Writer().AddLine(1, 1, 9, 9, 7);
    run.Writer().WriteBlock(1, 1, 9, 9);
    run.Writer().SetBlockText(u"abc", 3);
    // Four billion boxes are announced but none are added, and the only line has an empty
    // rectangle.
    run.Writer().BeginCharBoxes(4000000000u);
    run.Writer().AddLine(0, 0, 0, 0, 3);
    run.Writer().WriteBlock(5, 5, 50, 50);
    std::string script = run.Script();

    EXPECT_NE(script.find("\"" + std::string(3000, 'w') + "\""), std::string::npos);
    EXPECT_NE(script.find("\"" + std::string(900, 'p') + "q\""), std::string::npos);
    EXPECT_NE(script.find("\"ok\""), std::string::npos);
    EXPECT_NE(script.find("\"abc\""), std::string::npos);
    EXPECT_EQ(script.find("\"zz\""), std::string::npos);
    // The script's shape must pass ScriptShapeFault with no message.
    EXPECT_EQ(testsupport::ScriptShapeFault(script), "");
}

// djvulibre reads text geometry as 16-bit signed numbers: every value is held in
// 0..32767 as it is written, and a box that holding collapses widens inwards.
TEST(ScriptWriter, CoordinatesAreHeldWhereDjvulibreCanReadThem) {
    struct Case {
        const char* what;
        int width, height;
        CharBox box;      // the one word's box, also its line's rectangle
        const char* page; // width and height as written
        const char* zone; // the line's and the word's box as written
    } cases[] = {
        {"in range: unchanged", 1000, 1400, {10, 100, 20, 120}, "1000 1400", "10 1300 20 1280"},
        {"below the page", 1000, 100, {10, 120, 20, 130}, "1000 100", "10 1 20 0"},
        {"at the highest values",
         32767,
         32767,
         {32767, 0, 32767, 0},
         "32767 32767",
         "32766 32767 32767 32766"},
        {"too large a page",
         40000,
         50000,
         {35000, 100, 36000, 200},
         "32767 32767",
         "32766 32767 32767 32766"},
        {"empty page", 0, -5, {1, 2, 3, 4}, "1 1", "1 1 3 0"},
        {"height near the lowest int", 1000, -2147480140, {0, 6208, 20, 6208}, "1000 1", "0 32767 20 32766"},
        {"height at the highest int", 1000, 2147483647, {0, 10, 20, 30}, "1000 32767", "0 32767 20 32766"},
    };
    // Below the page: height 100 puts top 120 and bottom 130 at -20 and -30, both held at 0, and
    // the collapsed box widens inwards to 1 and 0. Too large: y is flipped against the real height
    // 50000, so 49900 and 49800 are both held at 32767 and widen down to 32766.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriterRun run;
        run.Writer().BeginPage(1, c.width, c.height);
        const CharBox& b = c.box;
        run.Block(u"x", {b, {}}, {{b.left, b.top, b.right, b.bottom, 1}}, {b.left, b.top, b.right, b.bottom});
        const std::string script = run.Script();
        const std::string zone = c.zone;
        // The page size, the line and the word must follow one another with exactly these numbers.
        EXPECT_NE(script.find(std::string("\n(page 0 0 ") + c.page + "\n (line " + zone + "\n  (word " +
                              zone + " \"x\")"),
                  std::string::npos)
            << script;
        EXPECT_EQ(testsupport::ScriptShapeFault(script), "");
    }
}
