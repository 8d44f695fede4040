/*
 * Makes DjVu books by writing a generated P4 bitmap per page, encoding each with cjb2 and bundling
 * them with djvm, all through RunCommand in a scratch folder; the other helpers damage a page, run
 * djvused and undo its escapes.
 */
#include "tests/support/test_books.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace testsupport {
namespace {

// A P4 bitmap with a few black bars so that cjb2 has something to encode.
std::string MakePbm(int width, int height, int seed) {
    std::string data = "P4\n" + std::to_string(width) + " " + std::to_string(height) + "\n";
    int rowBytes = (width + 7) / 8;
    for (int y = 0; y < height; ++y) {
        std::string row(static_cast<std::size_t>(rowBytes), '\0');
        // Rows fall in bands of 20; with seed 0, rows 20..39 and 120..139 are inked, and each seed
        // shifts which bands are.
        bool ink = (y / 20 + seed) % 5 == 1;
        // Ink spans the middle of the row, x from 100 to 899 for width 1000, with the most
        // significant bit of each byte as its leftmost pixel.
        for (int x = width / 10; ink && x < width - width / 10; ++x)
            row[static_cast<std::size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
        data += row;
    }
    return data;
}

} // namespace

bool MakeDjvuBook(const std::string& path, int pages, int width, int height, int dpi) {
    TempDir scratch;
    std::vector<std::string> djvm = {"djvm", "-c", path};
    for (int i = 0; i < pages; ++i) {
        std::string pbm = scratch / ("p" + std::to_string(i) + ".pbm");
        std::string djvu = scratch / ("p" + std::to_string(i) + ".djvu");
        WriteFile(pbm, MakePbm(width, height, i));
        auto r = RunCommand({"cjb2", "-dpi", std::to_string(dpi), pbm, djvu});
        if (r.exitCode != 0) {
            ADD_FAILURE() << "cjb2 failed: " << r.err;
            return false;
        }
        djvm.push_back(djvu);
    }
    auto r = RunCommand(djvm);
    if (r.exitCode != 0) {
        ADD_FAILURE() << "djvm failed: " << r.err;
        return false;
    }
    return true;
}

void DamageDjvuPage(const std::string& book, int page) {
    std::string bytes = ReadFile(book);
    std::size_t at = 0;
    // Finds the page-th "Sjbz" chunk id; searching from at + 1 makes the first search start at
    // offset 1.
    for (int i = 0; i < page; ++i) at = bytes.find("Sjbz", at + 1);
    ASSERT_NE(at, std::string::npos);
    // The 40 bytes after the 4-byte id and 4-byte length are overwritten with a pattern derived
    // from their offsets.
    for (std::size_t i = at + 8; i < at + 8 + 40 && i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(0xFF ^ i);
    WriteFile(book, bytes);
}

CommandResult BurnScript(const std::string& book, const std::string& scriptPath) {
    return RunCommand({"djvused", book, "-f", scriptPath});
}

std::string PageText(const std::string& book, int page) {
    return RunCommand({"djvused", book, "-e", "select " + std::to_string(page) + "; output-txt"}).out;
}

std::string UnescapeDjvusedText(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end is copied unchanged.
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        char c = text[i + 1];
        if (c >= '0' && c <= '7') {
            int value = 0, digits = 0;
            // Up to three octal digits form one byte, so \101 gives 'A'.
            while (digits < 3 && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7') {
                value = value * 8 + (text[i + 1] - '0');
                ++i;
                ++digits;
            }
            out += static_cast<char>(value);
            continue;
        }
        ++i;
        switch (c) {
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        // Any other escaped character stands for itself, as with an escaped backslash or quote.
        default:
            out += c;
        }
    }
    return out;
}

} // namespace testsupport
