// Tesseract's own hOCR and ALTO, kept from a run over the sample book (see
// tesseract/README.md) and made afresh in the test, converted by quillet, burned
// into a copy of the book with djvused and read back: the text layer holds
// Tesseract's words in the order of its text output, each on Tesseract's box.
#include "tests/console/quillet_fixture.h"
#include "tests/support/test_books.h"

#include <cstring>
#include <filesystem>
#include <regex>
#include <sstream>

using namespace consoletest;
using testsupport::ReadFile;
using testsupport::RunCommand;

namespace {

const std::string kKept = std::string(TESTS_DIR) + "/tesseract/";
constexpr int kPageHeight = 1754; // the sample book's pages
constexpr int kTolerance = 3;     // pixels

struct Word {
    std::string text;
    int left = 0, top = 0, right = 0, bottom = 0; // y downwards
};

std::string Unescaped(std::string s) {
    for (auto [from, to] : {std::pair{"&quot;", "\""}, {"&#39;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}}) {
        for (std::size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, std::strlen(from), to);
    }
    for (std::size_t at; (at = s.find("&amp;")) != std::string::npos;) s.replace(at, 5, "&");
    return s;
}

// The words of Tesseract's hOCR with their boxes.
std::vector<Word> HocrWords(const std::string& hocr) {
    static const std::regex word(
        R"(class='ocrx_word'[^>]*title='bbox (\d+) (\d+) (\d+) (\d+)[^']*'[^>]*>([^<]*)<)");
    std::vector<Word> out;
    for (std::sregex_iterator it(hocr.begin(), hocr.end(), word), end; it != end; ++it)
        out.push_back({Unescaped((*it)[5]), std::stoi((*it)[1]), std::stoi((*it)[2]), std::stoi((*it)[3]),
                       std::stoi((*it)[4])});
    return out;
}

std::vector<std::string> TextWords(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The word zones of a page's text layer, flipped back to y downwards.
std::vector<Word> LayerWords(const std::string& book, int page) {
    const auto read = RunCommand({"djvused", book, "-e", "select " + std::to_string(page) + "; print-txt"});
    EXPECT_EQ(read.exitCode, 0) << read.err;
    static const std::regex word(R"re(\(word (\d+) (\d+) (\d+) (\d+) "((?:[^"\\]|\\.)*)"\))re");
    std::vector<Word> out;
    const std::string text = read.out;
    for (std::sregex_iterator it(text.begin(), text.end(), word), end; it != end; ++it)
        out.push_back({testsupport::UnescapeDjvusedText((*it)[5]), std::stoi((*it)[1]),
                       kPageHeight - std::stoi((*it)[4]), std::stoi((*it)[3]),
                       kPageHeight - std::stoi((*it)[2])});
    return out;
}

class TesseractInput : public QuilletTest {
  protected:
    // Converts `input` as page `page`, burns it into a fresh copy of the sample
    // book, and compares the page's layer with Tesseract's words and text.
    void ExpectLayerHoldsTesseractsWords(const std::string& input, int page, const std::string& hocrPath,
                                         const std::string& txtPath) {
        SCOPED_TRACE(input);
        const auto run = Quillet({"-p", std::to_string(page), input});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const std::string book = dir / "book.djvu", script = dir / "book.djvu.txt";
        std::filesystem::copy_file(std::string(SAMPLES_DIR) + "/book.djvu", book,
                                   std::filesystem::copy_options::overwrite_existing);
        testsupport::WriteFile(script, run.out);
        const auto burn = testsupport::BurnScript(book, script);
        ASSERT_EQ(burn.exitCode, 0) << burn.err;

        const std::vector<Word> layer = LayerWords(book, page);
        const std::vector<Word> tesseract = HocrWords(ReadFile(hocrPath));
        const std::vector<std::string> text = TextWords(ReadFile(txtPath));
        ASSERT_FALSE(text.empty());
        std::vector<std::string> layerTexts;
        for (const Word& w : layer) layerTexts.push_back(w.text);
        EXPECT_EQ(layerTexts, text);
        ASSERT_EQ(layer.size(), tesseract.size());
        for (std::size_t i = 0; i < layer.size(); ++i) {
            SCOPED_TRACE(layer[i].text);
            EXPECT_EQ(layer[i].text, tesseract[i].text);
            EXPECT_NEAR(layer[i].left, tesseract[i].left, kTolerance);
            EXPECT_NEAR(layer[i].top, tesseract[i].top, kTolerance);
            EXPECT_NEAR(layer[i].right, tesseract[i].right, kTolerance);
            EXPECT_NEAR(layer[i].bottom, tesseract[i].bottom, kTolerance);
        }
        // The whole book's text is the page's: the other pages stay without text.
        const auto all = RunCommand({"djvutxt", book});
        EXPECT_EQ(TextWords(all.out), text);
    }
};

TEST_F(TesseractInput, KeptHocrAndAltoFilesBurnAsTesseractRecognisedThem) {
    for (int page : {1, 2}) {
        const std::string stem = kKept + "page-" + std::to_string(page);
        ExpectLayerHoldsTesseractsWords(stem + ".hocr", page, stem + ".hocr", stem + ".txt");
        ExpectLayerHoldsTesseractsWords(stem + ".xml", page, stem + ".hocr", stem + ".txt");
    }
}

TEST_F(TesseractInput, AFreshTesseractRunBurnsAsItRecognised) {
    // The last page holds hyphenated words and mixed English and Russian text.
    const std::string image = dir / "p4.tif";
    const auto render =
        RunCommand({"ddjvu", "-format=tiff", "-page=4", std::string(SAMPLES_DIR) + "/book.djvu", image});
    ASSERT_EQ(render.exitCode, 0) << render.err;
    const auto ocr = RunCommand({"tesseract", image, dir / "p4", "-l", "eng+rus", "hocr", "alto", "txt"});
    ASSERT_EQ(ocr.exitCode, 0) << ocr.err;
    // Named as a work file would be: the content decides how it is read.
    std::filesystem::copy_file(dir / "p4.xml", dir / "alto0004.frf");
    ExpectLayerHoldsTesseractsWords(dir / "p4.hocr", 4, dir / "p4.hocr", dir / "p4.txt");
    ExpectLayerHoldsTesseractsWords(dir / "alto0004.frf", 4, dir / "p4.hocr", dir / "p4.txt");
}

} // namespace
