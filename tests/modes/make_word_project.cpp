// Writes a FineReader project for end-to-end tests: one work file per text
// argument, page0001.frf, page0002.frf and so on, each page holding its text
// (UTF-8) as one line of one block.
//
//   make-word-project <project folder> <text of page 1> [<text of page 2> ...]
#include "engine/codepage.h"
#include "tests/support/frf_builder.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make-word-project <project folder> <text of page 1> [...]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!std::filesystem::is_directory(folder)) {
        std::fprintf(stderr, "make-word-project: cannot create %s\n", argv[1]);
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        testsupport::FrfPageSpec page;
        page.width = 1000;
        page.height = 1400;
        page.frames.push_back(
            testsupport::FrfTextFrameSpec{{testsupport::FrfTextBlock({engine::Utf8ToUtf16(argv[i])})}});
        char name[32];
        std::snprintf(name, sizeof name, "page%04d.frf", i - 1);
        testsupport::BuildFrf(page).Save((folder / name).string());
        if (!std::filesystem::is_regular_file(folder / name)) {
            std::fprintf(stderr, "make-word-project: cannot write %s\n", (folder / name).c_str());
            return 1;
        }
    }
    return 0;
}
