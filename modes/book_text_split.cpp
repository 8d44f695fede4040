#include "modes/book_text_split.h"

namespace modes {
namespace {

constexpr std::string_view kHead = "select; remove-txt\n";

// The line that begins at `pos`, without its line feed; pos moves past it.
// False at the end of the text or when the line has no line feed.
bool TakeLine(std::string_view text, std::size_t& pos, std::string_view& line) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) return false;
    line = text.substr(pos, end - pos);
    pos = end + 1;
    return true;
}

// The page number that ends a line `select "NAME" # page N`; 0 when it is none.
int PageOfSelectLine(std::string_view line) {
    constexpr std::string_view kMark = " # page ";
    if (!line.starts_with("select \"")) return 0;
    std::size_t mark = line.rfind(kMark);
    if (mark == std::string_view::npos) return 0;
    std::string_view digits = line.substr(mark + kMark.size());
    if (digits.empty() || digits.size() > 9) return 0;
    int page = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        page = page * 10 + (c - '0');
    }
    return page;
}

} // namespace

bool SplitBookText(std::string_view output, std::vector<BookPageText>& pages) {
    pages.clear();
    if (!output.starts_with(kHead)) return false;
    std::size_t pos = kHead.size();
    int previous = 0;
    while (pos < output.size()) {
        std::string_view comment, select;
        if (!TakeLine(output, pos, comment) || !comment.starts_with("#")) return false;
        if (!TakeLine(output, pos, select)) return false;
        int page = PageOfSelectLine(select);
        if (page <= previous) return false;
        // The page's text runs up to the next comment line: its own lines never
        // begin with "#", as djvused escapes line feeds inside texts.
        std::size_t next = output.find("\n#", pos);
        std::size_t end = next == std::string_view::npos ? output.size() : next + 1;
        std::string_view text = output.substr(pos, end - pos);
        if (!text.starts_with("set-txt\n") || !text.ends_with("\n.\n")) return false;
        pages.push_back({page, std::string(text)});
        previous = page;
        pos = end;
    }
    return true;
}

} // namespace modes
