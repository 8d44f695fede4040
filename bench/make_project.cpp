// bench-make-project <folder> <pages> [seed]
//
// Writes a FineReader project of realistic pages for the conversion benchmark:
// about 40 lines of 10 words per page in three to five blocks, mixed English and
// Russian words of varied length, a box for every character, some hyphenated line
// ends, a picture frame on some pages, and format versions 15 and 27 mostly with
// some 6 and 10. The same seed always gives the same bytes.
#include "tests/support/frf_builder.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

using testsupport::FrfBlockSpec;
using testsupport::FrfPageSpec;
using testsupport::FrfPictureFrameSpec;
using testsupport::FrfTextFrameSpec;

// A small fixed generator (splitmix64), so that the output does not depend on the
// standard library's distributions.
class Random {
  public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n-1
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
    // lo .. hi
    int Between(int lo, int hi) {
        return lo + static_cast<int>(Below(static_cast<std::size_t>(hi - lo + 1)));
    }
    bool Chance(int percent) { return Between(1, 100) <= percent; }

  private:
    uint64_t state_;
};

std::vector<std::u16string> Split(std::u16string_view text) {
    std::vector<std::u16string> words;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(u' ', start);
        if (end == std::u16string_view::npos) end = text.size();
        if (end > start) words.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// Common short words, long ones worth hyphenating, numbers and punctuation.
const std::vector<std::u16string>& EnglishWords() {
    static const std::vector<std::u16string> words =
        Split(u"a of the and to in is it was for that with from which their would about there page letter "
              u"between account general different government literature particular information experience "
              u"development century history chapter Council London 1874, however, example. (see above) "
              u"\"quoted\" international nevertheless responsibility p. vol. 12 Mr.");
    return words;
}

const std::vector<std::u16string>& RussianWords() {
    static const std::vector<std::u16string> words =
        Split(u"и в не на что он как это его было если только время человек который сказал России Москва "
              u"история государство литература значительно отношение правительства деятельности "
              u"следовательно 1905 г. т. (см. выше), «Война мир» Ёлка объявление подъезд");
    return words;
}

// Russian pages hold mostly Russian words, English pages mostly English ones.
std::u16string Word(Random& random, bool russianPage) {
    bool russian = random.Chance(russianPage ? 85 : 10);
    const auto& words = russian ? RussianWords() : EnglishWords();
    return words[random.Below(words.size())];
}

// Lines of about ten words; a long word at a line end is sometimes split with a
// hyphen mark, its rest opening the next line.
std::vector<std::u16string> BlockLines(Random& random, int lineCount, bool russianPage) {
    std::vector<std::u16string> lines;
    std::u16string carry;
    for (int i = 0; i < lineCount; ++i) {
        std::u16string line = carry;
        carry.clear();
        int words = random.Between(8, 12);
        for (int w = 0; w < words; ++w) {
            if (!line.empty()) line += u' ';
            line += Word(random, russianPage);
        }
        if (i + 1 < lineCount && random.Chance(15)) {
            std::u16string last = Word(random, russianPage);
            if (last.size() >= 6) {
                std::size_t cut = last.size() / 2;
                line += u' ';
                line += last.substr(0, cut);
                line += u'\u00AC';
                carry = last.substr(cut);
            }
        }
        lines.push_back(line);
    }
    return lines;
}

int PickVersion(Random& random) {
    int roll = random.Between(1, 100);
    if (roll <= 45) return 15;
    if (roll <= 90) return 27;
    if (roll <= 95) return 10;
    return 6;
}

FrfPageSpec MakePage(Random& random, int pageNumber) {
    FrfPageSpec page;
    page.version = PickVersion(random);
    char image[64];
    std::snprintf(image, sizeof image, "D:\\Scans\\Book\\page%05d.tif", pageNumber);
    page.imagePath = std::u16string(image, image + std::char_traits<char>::length(image));

    const bool russianPage = random.Chance(50);
    FrfTextFrameSpec frame;
    if (russianPage) {
        frame.compoundLanguage = u"RussianEnglish";
        frame.languages = {u"Russian", u"English"};
    }
    // About 40 lines over three to five blocks, stacked down the page.
    const int blocks = random.Between(3, 5);
    const int lineHeight = 60;
    const int left = 180;
    const int usableWidth = page.width - 2 * left;
    int lines = random.Between(38, 42);
    uint32_t top = 200;
    for (int b = 0; b < blocks; ++b) {
        int lineCount = b + 1 == blocks ? lines : std::max(1, lines / (blocks - b) + random.Between(-2, 2));
        lines -= lineCount;
        if (lineCount <= 0) break;
        std::vector<std::u16string> text = BlockLines(random, lineCount, russianPage);
        std::size_t widest = 1;
        for (const auto& line : text) widest = std::max(widest, line.size());
        auto charWidth =
            static_cast<uint32_t>(std::clamp<int>(usableWidth / static_cast<int>(widest), 8, 32));
        frame.blocks.push_back(testsupport::FrfTextBlock(text, left, top, charWidth, lineHeight));
        top += static_cast<uint32_t>(lineCount * lineHeight + 40);
    }
    page.frames.push_back(frame);
    if (random.Chance(25)) {
        FrfPictureFrameSpec picture;
        picture.items = {{left, static_cast<int32_t>(top), page.width - left, page.height - 150}};
        page.frames.push_back(picture);
    }
    return page;
}

bool WriteWhole(const std::filesystem::path& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: bench-make-project <folder> <pages> [seed]\n");
        return 1;
    }
    const std::filesystem::path folder = argv[1];
    const int pages = std::atoi(argv[2]);
    const uint64_t seed = argc == 4 ? std::strtoull(argv[3], nullptr, 10) : 20240601;
    if (pages <= 0 || pages > 99999) {
        std::fprintf(stderr, "bench-make-project: pages must be 1 to 99999\n");
        return 1;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "bench-make-project: cannot create %s: %s\n", folder.c_str(),
                     error.message().c_str());
        return 1;
    }
    Random random(seed);
    for (int i = 1; i <= pages; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "page%05d.frf", i);
        if (!WriteWhole(folder / name, testsupport::BuildFrf(MakePage(random, i)).bytes)) {
            std::fprintf(stderr, "bench-make-project: cannot write %s\n", (folder / name).c_str());
            return 1;
        }
    }
    return 0;
}
