// bench-extract-book BOOK OUT [--per-page] | --make-script PAGES [DAMAGED]
//
// Writes BOOK's OCR text file to OUT as the extract page does (one djvused run
// over the whole book, split into pages; --per-page: page ranges from the start).
// With --make-script it instead prints a djvused script that gives each of PAGES
// pages a full page of word-level text, for the benchmark's book; page DAMAGED
// also gets a zero-width line, after which its text can no longer be read.
#include "modes/book_text_extraction.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// 40 lines of 10 words a page, boxes inside a 2500 x 3500 page.
void PrintScript(int pages, int damaged) {
    static const char* const kWords[] = {"the",     "inter-",      "national", "treaty", "Привет", "of",
                                         "reading", "\\042q\\042", "layer",    "page",   "text",   "under"};
    unsigned seed = 1;
    for (int page = 1; page <= pages; ++page) {
        std::printf("select %d\nset-txt\n(page 0 0 2500 3500\n", page);
        for (int line = 0; line < 40; ++line) {
            const int top = 3400 - line * 80, bottom = top - 60;
            std::printf(" (line 100 %d 2400 %d\n", bottom, top);
            for (int word = 0; word < 10; ++word) {
                seed = seed * 1103515245u + 12345u;
                const int left = 100 + word * 230;
                std::printf("  (word %d %d %d %d \"%s\")%s\n", left, bottom, left + 200, top,
                            kWords[(seed >> 16) % (sizeof kWords / sizeof *kWords)], word == 9 ? ")" : "");
            }
        }
        if (page == damaged) std::printf(" (line 100 100 100 160 \"damaged\")\n");
        std::printf(")\n.\n");
    }
    std::printf("save\n");
}

} // namespace

int main(int argc, char** argv) {
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "--make-script") == 0) {
        PrintScript(std::stoi(argv[2]), argc == 4 ? std::stoi(argv[3]) : 0);
        return 0;
    }
    if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "--per-page") != 0)) {
        std::fprintf(stderr,
                     "usage: bench-extract-book BOOK OUT [--per-page] | --make-script PAGES [DAMAGED]\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[2], "wb");
    if (!out) return 1;
    const auto way = argc == 4 ? modes::ExtractWay::PerPage : modes::ExtractWay::OneRun;
    modes::ExtractWay used = way;
    // djvused starts in its own folder: the book's path must not be relative.
    const std::string book = std::filesystem::absolute(argv[1]).string();
    modes::BookTextProblems problems;
    const int result = modes::WriteBookTextFile(modes::RunDjvusedHere, book, 1, 1 << 30, out, way, &used,
                                                modes::kBookTextOutputLimit, &problems);
    if (std::fclose(out) != 0 || result != modes::kBookTextWritten) return 1;
    if (used != way) std::fprintf(stderr, "bench-extract-book: read in page ranges\n");
    if (!problems.unreadPages.empty())
        std::fprintf(stderr, "bench-extract-book: pages not read: %s (%s)\n",
                     modes::PageListText(problems.unreadPages).c_str(), problems.reason.c_str());
    return 0;
}
