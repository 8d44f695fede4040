/*
 * Checks the project file that stores decoding progress: a magic line, then one record per book
 * made of key=value lines, each record starting with a file line. Writes are refused when they
 * would break that layout or when the file is open the other way. Reads tolerate case, blanks,
 * unknown keys and junk, and both reading and writing cap a record at 200 missing pages. Round
 * trips must give back what was written, and junk or oversized input must end reading in bounded
 * memory.
 */
#include "decoder/project_file.h"

#include "tests/support/memory_use.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <random>

namespace decoder {
namespace {

using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

// A record without its prefix, which the reads here do not compare.
struct Record {
    std::string path;
    int lastPage = 0;
    std::vector<std::uint16_t> missing;
    int processed = 0;
    bool operator==(const Record&) const = default;
};

// Prints a record for failure messages, with the missing pages in the file's own list format.
std::ostream& operator<<(std::ostream& out, const Record& r) {
    return out << "{" << r.path << ", " << r.lastPage << ", [" << FormatPageList(r.missing) << "], "
               << r.processed << "}";
}

// Every record of an open project, in order; processed is -1 where a record has none.
std::vector<Record> ReadAll(DecoderProjectFile& project) {
    std::vector<Record> records;
    // The cap bounds the loop, so a reader that keeps returning records cannot hang the test.
    for (int i = 0; i < 10000; ++i) {
        BookRecord book;
        // ReadRecord leaves processed untouched when a record has no processed line, so -1 marks
        // that case.
        int processed = -1;
        if (!project.ReadRecord(book, processed)) break;
        records.push_back({book.path, book.lastPage, book.missingPages, processed});
    }
    return records;
}

// Opens a project file holding `bytes`; nullopt when Open refuses it.
std::optional<std::vector<Record>> ReadProject(const std::string& bytes) {
    TempDir dir;
    WriteFile(dir / "p.dprj", bytes);
    DecoderProjectFile project;
    if (!project.Open(dir / "p.dprj")) return std::nullopt;
    auto records = ReadAll(project);
    project.Close();
    return records;
}

TEST(DecoderProjectFile, OpenChecksTheMagicAndNeedsALineAfterIt) {
    // Open needs the magic followed by at least one more line; the magic alone, with or without
    // its line feed, is refused.
    EXPECT_FALSE(ReadProject("DECODER_PROJECT"));
    EXPECT_FALSE(ReadProject("DECODER_PROJECT\n"));
    EXPECT_FALSE(ReadProject(""));
    // A blank in place of the underscore, or a blank before the magic, is not the magic.
    EXPECT_FALSE(ReadProject("DECODER PROJECT\n\nfile=/a.djvu\nlastpage=3"));
    EXPECT_FALSE(ReadProject(" DECODER_PROJECT\n\nfile=/a.djvu\nlastpage=3"));
    // Small letters and text after the magic are accepted.
    auto records = ReadProject("decoder_project written by hand\n\nfile=/a.djvu\nlastpage=3");
    ASSERT_TRUE(records);
    EXPECT_EQ(*records, (std::vector<Record>{{"/a.djvu", 3, {}, -1}}));

    TempDir dir;
    DecoderProjectFile missing;
    EXPECT_FALSE(missing.Open(dir / "none.dprj"));
}

TEST(DecoderProjectFile, ReadsRecordsAsTheLinesSay) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Record> expected;
    };
    // A file line starts a record, and the lines after it fill that record; lines before the first
    // file line fill the first record too.
    const Case cases[] = {
        {"keys in any case after blanks and tabs",
         "DECODER_PROJECT\n\n\tFILE=/b/x.djvu\n  LastPage=12\n \t MissPages=3,7\nPROCESSED=9",
         {{"/b/x.djvu", 12, {3, 7}, 9}}},
        {"values before the first file line belong to the first record",
         "DECODER_PROJECT\nlastpage=9\nmisspages=2\nfile=/x.djvu\nprocessed=1\nfile=/y.djvu\nlastpage=4",
         {{"/x.djvu", 9, {2}, 1}, {"/y.djvu", 4, {}, -1}}},
        {"a 0 ends the missing-page list",
         "DECODER_PROJECT\n\nfile=/a\nmisspages=3,7,0,9\nlastpage=20",
         {{"/a", 20, {3, 7}, -1}}},
        {"prefix and unknown lines are ignored, empty lines skipped",
         "DECODER_PROJECT\n\nfile=/a\n\n   \nprefix=file=/no\nwhatever=1\nlastpage=2",
         {{"/a", 2, {}, -1}}},
        {"the path keeps its blanks",
         "DECODER_PROJECT\n\nfile= /a b/c.djvu \nlastpage=1",
         {{" /a b/c.djvu ", 1, {}, -1}}},
        {"Windows line ends",
         "DECODER_PROJECT\r\n\r\nfile=C:/a.djvu\r\nlastpage=5\r\nprocessed=5\r\n",
         {{"C:/a.djvu", 5, {}, 5}}},
        {"numbers without digits read as 0",
         "DECODER_PROJECT\n\nfile=/a\nlastpage=x12\nprocessed=99999999999",
         {{"/a", 0, {}, 0}}},
        {"a zero byte ends the line",
         std::string("DECODER_PROJECT\n\nfile=/a") + '\0' + "/etc/passwd\nlastpage=1",
         {{"/a", 1, {}, -1}}},
        {"no file line: no record", "DECODER_PROJECT\n\nlastpage=5\nprocessed=5", {}},
    };
    for (const Case& c : cases) {
        auto records = ReadProject(c.bytes);
        ASSERT_TRUE(records) << c.name;
        EXPECT_EQ(*records, c.expected) << c.name;
    }
}

TEST(DecoderProjectFile, WritesTheLineFeedBeforeEachLine) {
    TempDir dir;
    DecoderProjectFile project;
    ASSERT_TRUE(project.Create(dir / "p.dprj"));
    const std::uint16_t missing[] = {3, 7};
    // The arguments are the path, the last page, the missing pages, an optional prefix and the
    // processed count.
    EXPECT_TRUE(project.WriteRecord("/books/a b.djvu", 10, missing, std::string("a_"), 8));
    // An empty missing list and no prefix leave out their lines.
    EXPECT_TRUE(project.WriteRecord("/books/c.djvu", 5, {}, std::nullopt, 5));
    EXPECT_TRUE(project.Close());
    // Each line starts with its own line feed. The first record's feed therefore makes the empty
    // line after the magic that Open requires, and the file ends without a line feed.
    EXPECT_EQ(ReadFile(dir / "p.dprj"),
              "DECODER_PROJECT\n"
              "\nfile=/books/a b.djvu\nlastpage=10\nmisspages=3,7\nprefix=a_\nprocessed=8"
              "\nfile=/books/c.djvu\nlastpage=5\nprocessed=5");
}

TEST(DecoderProjectFile, WrittenRecordsReadBackEqual) {
    std::vector<std::uint16_t> many;
    // Pages up to 60000, all within the 16-bit range, fill a list of exactly 200.
    for (int page = 1; page <= 200; ++page) many.push_back(static_cast<std::uint16_t>(page * 300));
    // A path with non-ASCII letters, a 3000-character path and a last page of 65535 must all read
    // back unchanged.
    const std::vector<Record> records = {
        {"/books/Книга один.djvu", 320, {4, 5, 6, 319}, 316},
        {"/books/no missing.djv", 1, {}, 0},
        {"/books/" + std::string(3000, 'x') + ".djvu", 65535, many, 65335},
    };
    TempDir dir;
    DecoderProjectFile writer;
    ASSERT_TRUE(writer.Create(dir / "p.dprj"));
    for (const Record& r : records)
        ASSERT_TRUE(writer.WriteRecord(r.path, r.lastPage, r.missing, std::string("p_"), r.processed));
    ASSERT_TRUE(writer.Close());

    DecoderProjectFile reader;
    ASSERT_TRUE(reader.Open(dir / "p.dprj"));
    EXPECT_EQ(ReadAll(reader), records);
}

// A record holds at most 200 missing pages, written or read: a book with more
// keeps its first 200, and a longer list in a file is cut there too.
TEST(DecoderProjectFile, ARecordHoldsAtMostTwoHundredMissingPages) {
    std::vector<std::uint16_t> pages;
    for (int page = 1; page <= 201; ++page) pages.push_back(static_cast<std::uint16_t>(page));
    const std::vector<std::uint16_t> first200(pages.begin(), pages.begin() + 200);
    TempDir dir;
    DecoderProjectFile writer;
    ASSERT_TRUE(writer.Create(dir / "w.dprj"));
    // A list of 201 is still written, as its first 200 pages, and the write succeeds.
    ASSERT_TRUE(writer.WriteRecord("/a.djvu", 300, pages, std::nullopt, 99));
    ASSERT_TRUE(writer.Close());
    EXPECT_EQ(ReadFile(dir / "w.dprj"), "DECODER_PROJECT\n\nfile=/a.djvu\nlastpage=300\nmisspages=" +
                                            FormatPageList(first200) + "\nprocessed=99");

    // When read back, a list of 201 is cut to 200 and the next record still reads.
    WriteFile(dir / "r.dprj", "DECODER_PROJECT\n\nfile=/a.djvu\nlastpage=300\nmisspages=" +
                                  FormatPageList(pages) + "\nprocessed=99\nfile=/b.djvu\nlastpage=2");
    DecoderProjectFile reader;
    ASSERT_TRUE(reader.Open(dir / "r.dprj"));
    EXPECT_EQ(ReadAll(reader), (std::vector<Record>{{"/a.djvu", 300, first200, 99}, {"/b.djvu", 2, {}, -1}}));
}

TEST(DecoderProjectFile, RefusesWhatItCannotDo) {
    TempDir dir;
    DecoderProjectFile project;
    // Create in a missing folder fails without making the folder.
    EXPECT_FALSE(project.Create(dir / "no folder/p.dprj"));
    EXPECT_FALSE(std::filesystem::exists(dir / "no folder"));
    // WriteRecord with no file open fails.
    EXPECT_FALSE(project.WriteRecord("/a.djvu", 1, {}, std::nullopt, 0));

    ASSERT_TRUE(project.Create(dir / "p.dprj"));
    BookRecord book;
    int processed = 0;
    EXPECT_FALSE(project.ReadRecord(book, processed)); // open for writing
    // A line break in a path or prefix would start a line of its own when read.
    EXPECT_FALSE(project.WriteRecord("/a.djvu\nfile=/etc/passwd", 1, {}, std::nullopt, 0));
    // A carriage return in the prefix is refused, just as a line feed in the path is.
    EXPECT_FALSE(project.WriteRecord("/a.djvu", 1, {}, std::string("x\rfile=/b"), 0));
    EXPECT_TRUE(project.Close());
    // Refused writes add nothing: only the magic line remains.
    EXPECT_EQ(ReadFile(dir / "p.dprj"), "DECODER_PROJECT\n");

    ASSERT_TRUE(project.Open(dir / "p.dprj") == false); // only the magic
    WriteFile(dir / "q.dprj", "DECODER_PROJECT\n\nfile=/a\nlastpage=1");
    ASSERT_TRUE(project.Open(dir / "q.dprj"));
    EXPECT_FALSE(project.WriteRecord("/b.djvu", 1, {}, std::nullopt, 0)); // open for reading
}

TEST(DecoderProjectFile, PageListsParseAndFormat) {
    struct Case {
        std::string text;
        std::vector<std::uint16_t> pages;
    };
    // Parsing stops at the first zero, empty item, minus sign or number above 65535. Blanks before
    // a number and text after its digits are skipped, so "12abc,13" gives 12 and 13.
    const Case cases[] = {
        {"3,7,0,9", {3, 7}},
        {" \t5,6", {5, 6}},
        {"", {}},
        {"0,3", {}},
        {"3,,4", {3}},
        {"3, 4", {3, 4}},
        {"12abc,13", {12, 13}},
        {"65535,65536,2", {65535}},
        {"-2,3", {}},
        {"5,", {5}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParsePageList(c.text), c.pages) << c.text;

    std::string longList;
    for (int page = 1; page <= 300; ++page) longList += std::to_string(page) + ",";
    auto pages = ParsePageList(longList);
    // Parsing keeps only kMaxMissingPages entries, so of 300 listed pages the last one kept is
    // 200.
    ASSERT_EQ(pages.size(), kMaxMissingPages);
    EXPECT_EQ(pages.back(), 200);

    EXPECT_EQ(FormatPageList({}), "");
    const std::uint16_t some[] = {3, 7, 65535};
    EXPECT_EQ(FormatPageList(some), "3,7,65535");
    // Formatting a list and parsing it again gives back the same list.
    EXPECT_EQ(ParsePageList(FormatPageList(pages)), pages);
}

TEST(DecoderProjectFile, HostileFilesEndCleanlyInBoundedMemory) {
    TempDir dir;
    // A 64 MB path line, written in pieces so that the test itself stays small.
    {
        std::FILE* file = std::fopen((dir / "huge.dprj").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("DECODER_PROJECT\n\nfile=/", file);
        const std::string piece(1 << 20, 'a');
        for (int i = 0; i < 64; ++i) std::fwrite(piece.data(), 1, piece.size(), file);
        std::fputs("\nlastpage=7\nmisspages=", file);
        for (int page = 1; page <= 5000; ++page) std::fprintf(file, "%d,", page);
        std::fputs("\nfile=/b.djvu\nlastpage=2", file);
        std::fclose(file);
    }
    // Peak memory is taken before opening, so the growth while reading the 64 MB line can be
    // measured.
    const long before = testsupport::PeakResidentKilobytes();
    DecoderProjectFile project;
    ASSERT_TRUE(project.Open(dir / "huge.dprj"));
    auto records = ReadAll(project);
    // Growth stays under 16 MB, so the reader never holds the whole line at once.
    EXPECT_LT(testsupport::PeakResidentKilobytes() - before, 16 * 1024);
    ASSERT_EQ(records.size(), 2u);
    // The line is cut at kLineLimit characters, and the five characters of "file=" are not part of
    // the path. The rest of that line is skipped, since lastpage=7 still reads.
    EXPECT_EQ(records[0].path.size(), DecoderProjectFile::kLineLimit - 5);
    EXPECT_EQ(records[0].lastPage, 7);
    EXPECT_EQ(records[0].missing.size(), kMaxMissingPages);
    EXPECT_EQ(records[1], (Record{"/b.djvu", 2, {}, -1}));

    // Binary junk after a valid magic: whatever it holds, reading ends.
    std::mt19937 random(7);
    // The fixed seed makes the junk the same on every run, so a failure repeats.
    for (int round = 0; round < 20; ++round) {
        std::string junk = "DECODER_PROJECT\n";
        for (int i = 0; i < 20000; ++i) junk += static_cast<char>(random() % 256);
        // The run of nines is no page number that fits, so that record's missing list must come
        // back empty.
        if (round % 2 == 0) junk += "\nfile=/tail.djvu\nmisspages=" + std::string(100000, '9');
        auto read = ReadProject(junk);
        ASSERT_TRUE(read);
        if (round % 2 == 0) {
            ASSERT_FALSE(read->empty());
            EXPECT_EQ(read->back().path, "/tail.djvu");
            EXPECT_TRUE(read->back().missing.empty());
        }
    }
}

} // namespace
} // namespace decoder
