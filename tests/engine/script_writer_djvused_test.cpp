// Scripts from the writer burned into a real book with the real djvused and read back.
#include "tests/engine/script_writer_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_books.h"

#include <gtest/gtest.h>

#include <regex>

using namespace engine;
using enginetest::BoxesFor;
using enginetest::WriterRun;
using testsupport::TempDir;

namespace {

// One zone as parsed back; the defaulted comparison lets whole page listings be compared at once.
struct Zone {
    std::string kind;
    int x1, y1, x2, y2;
    std::string text;
    bool operator==(const Zone&) const = default;
};

// Lets gtest print a zone that fails to match.
std::ostream& operator<<(std::ostream& out, const Zone& z) {
    return out << z.kind << " " << z.x1 << " " << z.y1 << " " << z.x2 << " " << z.y2 << " \"" << z.text
               << "\"";
}

// The zones of one page as djvused prints them, text unescaped.
std::vector<Zone> ZonesOf(const std::string& pageText) {
    // Captures the kind, the four numbers and an optional quoted text that may hold backslash
    // escapes; page and line zones carry no text, so group six is then empty.
    static const std::regex zone(
        R"re(\((page|line|word|char) (\d+) (\d+) (\d+) (\d+)(?: "((?:[^"\\]|\\.)*)")?)re");
    std::vector<Zone> zones;
    for (std::sregex_iterator it(pageText.begin(), pageText.end(), zone), end; it != end; ++it) {
        const auto& m = *it;
        zones.push_back({m[1], std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]),
                         testsupport::UnescapeDjvusedText(m[6])});
    }
    return zones;
}

// One block of two lines whose words hold everything that needs escaping.
void FeedPage(WriterRun& run, int page) {
    run.Writer().BeginPage(page, 1000, 1400);
    // The first line ends with inter, its hyphen mark and the line end, so national on the next
    // line completes the word.
    std::u16string line1 = u"\u041f\u0440\u0438\u0432\u0435\u0442 \"q\" (p) a\\b inter\x01\x02";
    std::u16string line2 = u"national caf\u00e9 x\n.\ny";
    std::u16string text = line1 + line2;
    // Twenty pixels per unit: the six Cyrillic letters span 100 to 220, matching the first
    // expected word.
    auto boxes = BoxesFor(line1, 100, 100, 130, 20);
    for (auto b : BoxesFor(line2, 100, 200, 230, 20)) boxes.push_back(b);
    // The extra empty box belongs to the block's terminator.
    boxes.push_back({});
    run.Block(
        text, boxes,
        {{100, 100, static_cast<uint32_t>(100 + 20 * line1.size()), 130, static_cast<uint32_t>(line1.size())},
         {100, 200, static_cast<uint32_t>(100 + 20 * line2.size()), 230,
          static_cast<uint32_t>(line2.size())}},
        {100, 100, 700, 230});
    run.Writer().EndPage();
}

// Each level is burned into its own page, so the test can later check that earlier pages kept
// their text.
std::string Burn(const TempDir& dir, const std::string& book, int textLevel, int page) {
    WriterRun::Options options;
    options.textLevel = textLevel;
    WriterRun run(options);
    FeedPage(run, page);
    std::string script = dir / ("level" + std::to_string(textLevel) + ".djvu.txt");
    testsupport::WriteFile(script, run.Script());
    auto result = testsupport::BurnScript(book, script);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return testsupport::PageText(book, page);
}

} // namespace

TEST(ScriptWriterWithDjvused, EveryLevelBurnsAndReadsBack) {
    TempDir dir;
    std::string book = dir / "book.djvu";
    ASSERT_TRUE(testsupport::MakeDjvuBook(book, 3, 1000, 1400));

    // Y is flipped: a box from 100 to 130 on a 1400-high page reads back as 1270 to 1300.
    auto words = ZonesOf(Burn(dir, book, 2, 1));
    std::vector<Zone> expectedWords = {
        {"page", 0, 0, 1000, 1400, ""},
        {"line", 100, 1270, 620, 1300, ""},
        {"word", 100, 1270, 220, 1300, "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"},
        {"word", 240, 1270, 300, 1300, "\"q\""},
        {"word", 320, 1270, 380, 1300, "(p)"},
        {"word", 400, 1270, 460, 1300, "a\\b"},
        // djvused keeps the blank that stands for the carried first part as an empty word.
        {"word", 480, 1270, 620, 1300, ""},
        {"line", 100, 1170, 480, 1200, ""},
        {"word", 100, 1170, 260, 1200, "international"},
        {"word", 280, 1170, 360, 1200, "caf\xc3\xa9"},
        {"word", 380, 1170, 480, 1200, "x\n.\ny"},
    };
    EXPECT_EQ(words, expectedWords);

    // Level 1 gives the page and two lines; the first line ends with two blanks, one between words
    // and one for the carried first part.
    auto lines = ZonesOf(Burn(dir, book, 1, 2));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].text, "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \"q\" (p) a\\b  ");
    EXPECT_EQ(lines[2].text, "international caf\xc3\xa9 x\n.\ny");

    // Level 3 keeps the hyphen, so the characters spell inter-national rather than the joined
    // word.
    auto chars = ZonesOf(Burn(dir, book, 3, 3));
    std::string all;
    for (const auto& z : chars)
        if (z.kind == "char") all += z.text;
    EXPECT_EQ(
        all,
        "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \"q\" (p) a\\b inter-national caf\xc3\xa9 x\n.\ny");
    // Index 0 is the page and 1 the first line, so 2 is the first character.
    EXPECT_EQ(chars[2], (Zone{"char", 100, 1270, 120, 1300, "\xd0\x9f"}));

    // The first page kept its words after the later burns.
    EXPECT_EQ(ZonesOf(testsupport::PageText(book, 1)), expectedWords);
}
