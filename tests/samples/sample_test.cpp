// The bundled sample: it is what the generator makes, and it goes from work files
// through quillet and the real djvused into the sample book with every word in place.
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_books.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

const std::string kSamples = SAMPLES_DIR;

// Words of each page as a reader sees them: a word split by "¬" at a line end is
// joined with the first word of the next line.
std::map<int, std::vector<std::string>> ExpectedWords(const std::string& layout) {
    std::map<int, std::string> text;
    std::istringstream in(layout);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string f; std::getline(parts, f, '\t');) fields.push_back(f);
        if (fields.size() != 4) continue; // a picture rectangle
        std::string& page = text[std::stoi(fields[0])];
        const std::string mark = "\xc2\xac";
        std::string words = fields[3];
        if (words.ends_with(mark))
            page += words.substr(0, words.size() - mark.size());
        else
            page += words + " ";
    }
    std::map<int, std::vector<std::string>> out;
    for (const auto& [page, all] : text) {
        std::istringstream words(all);
        for (std::string w; words >> w;) out[page].push_back(w);
    }
    return out;
}

std::vector<std::string> WordsOf(const std::string& pageText) {
    static const std::regex word(R"re(\(word \d+ \d+ \d+ \d+ "((?:[^"\\]|\\.)*)"\))re");
    std::vector<std::string> out;
    for (std::sregex_iterator it(pageText.begin(), pageText.end(), word), end; it != end; ++it) {
        std::string w = UnescapeDjvusedText((*it)[1]);
        if (!w.empty()) out.push_back(w); // the blank left where a hyphenated part was
    }
    return out;
}

} // namespace

TEST(Sample, ProjectIsWhatTheGeneratorMakes) {
    TempDir dir;
    fs::create_directory(dir / "project");
    auto r = RunCommand({MAKE_SAMPLE_PROJECT_PATH, dir / "project", dir / "layout.txt"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(kSamples + "/project")) {
        ++files;
        EXPECT_EQ(ReadFile(entry.path().string()),
                  ReadFile(dir / ("project/" + entry.path().filename().string())))
            << entry.path() << " differs from the generator's output: run samples/make-sample.sh";
    }
    EXPECT_EQ(files, 4);
}

TEST(Sample, ConvertsIntoTheSampleBookWithEveryWord) {
    TempDir dir;
    auto r = RunCommand({MAKE_SAMPLE_PROJECT_PATH, dir.Path().string(), dir / "layout.txt"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto expected = ExpectedWords(ReadFile(dir / "layout.txt"));
    ASSERT_EQ(expected.size(), 4u);

    std::string book = dir / "book.djvu";
    fs::copy_file(kSamples + "/book.djvu", book);
    r = RunCommand({QUILLET_PATH, "-p", "1", kSamples + "/project/*.frf"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    WriteFile(dir / "book.djvu.txt", r.out);
    r = BurnScript(book, dir / "book.djvu.txt");
    ASSERT_EQ(r.exitCode, 0) << r.err;

    for (const auto& [page, words] : expected)
        EXPECT_EQ(WordsOf(PageText(book, page)), words) << "page " << page;
    EXPECT_NE(RunCommand({"djvutxt", book}).out.find("international"), std::string::npos);
}
