#include "engine/ocr_format.h"

#include "engine/regular_file.h"

#include <cstdio>
#include <memory>

namespace engine {
namespace {

constexpr std::size_t kHeadBytes = 8192;

bool ContainsIgnoringCase(std::string_view text, std::string_view word) {
    if (word.size() > text.size()) return false;
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < word.size()) {
            char c = text[i + k];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != word[k]) break;
            ++k;
        }
        if (k == word.size()) return true;
    }
    return false;
}

} // namespace

OcrFormat OcrFormatOfContent(std::string_view head) {
    if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
    std::size_t at = head.find_first_not_of(" \t\r\n");
    // Work files begin with binary bytes, never with markup.
    if (at == std::string_view::npos || head[at] != '<') return OcrFormat::kWorkFile;
    head.remove_prefix(at);
    // The root element decides: <alto ...> (or <prefix:alto ...>) is ALTO; an
    // HTML document is hOCR.
    for (std::size_t i = head.find('<'); i != std::string_view::npos; i = head.find('<', i + 1)) {
        std::string_view tag = head.substr(i + 1);
        if (tag.empty() || tag[0] == '?' || tag[0] == '!') continue;
        std::size_t end = tag.find_first_of(" \t\r\n/>");
        std::string_view name = tag.substr(0, end);
        if (std::size_t colon = name.find(':'); colon != std::string_view::npos)
            name.remove_prefix(colon + 1);
        if (name == "alto") return OcrFormat::kAlto;
        return ContainsIgnoringCase(name, "html") ? OcrFormat::kHocr : OcrFormat::kWorkFile;
    }
    // The root is not within the first kilobytes (a long comment or DOCTYPE).
    if (ContainsIgnoringCase(head, "ocr_page") || ContainsIgnoringCase(head, "<!doctype html"))
        return OcrFormat::kHocr;
    return OcrFormat::kWorkFile;
}

OcrFormat OcrFormatOfFile(const std::string& path) {
    // Only regular files are looked into: a FIFO would wait for a writer.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenRegularFile(path), std::fclose);
    if (!file) return OcrFormat::kWorkFile;
    char head[kHeadBytes];
    const std::size_t got = std::fread(head, 1, sizeof head, file.get());
    return OcrFormatOfContent(std::string_view(head, got));
}

} // namespace engine
