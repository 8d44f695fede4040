#include "decoder/page_range.h"

#include "engine/ascii_case.h"

#include <algorithm>

namespace decoder {
namespace {

constexpr int kUnknownCountLimit = 1000000;
// Larger numbers are held here, far beyond any book, so that adding 1 cannot overflow.
constexpr int kNumberLimit = 1000000000;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The decimal number at the start of the text after blanks: digits only, so a
// sign or any other character gives 0.
int LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<long>(value * 10 + (text[i] - '0'), kNumberLimit);
    return static_cast<int>(value);
}

} // namespace

void PageRangeWalker::ResetPageRange(std::string_view text) {
    lo_ = hi_ = 0;
    next_ = 0;
    ended_ = false;
    hasRange_ = !text.empty() && !engine::StartsWithIgnoringCase(text, "all");
    text_ = hasRange_ ? std::string(text) : std::string();
}

bool PageRangeWalker::ReadItem() {
    while (next_ < text_.size() && IsBlank(text_[next_])) ++next_;
    if (next_ >= text_.size()) return false;
    std::size_t end = text_.find(',', next_);
    if (end == std::string::npos) end = text_.size();
    const std::string_view item = std::string_view(text_).substr(next_, end - next_);
    next_ = end < text_.size() ? end + 1 : end;

    lo_ = hi_ = LeadingNumber(item);
    const auto dash = item.find('-');
    if (dash != std::string_view::npos) hi_ = LeadingNumber(item.substr(dash + 1));
    if (lo_ == 0 || hi_ == 0) return false;
    ++hi_;
    return true;
}

int PageRangeWalker::GetNextPage(int count, int& page) {
    if (ended_) return 0;
    if (!hasRange_) {
        ++page;
    } else {
        if (lo_ >= hi_ && !ReadItem()) {
            ended_ = true;
            return 0;
        }
        page = lo_++;
    }
    ended_ = page > (count < 0 ? kUnknownCountLimit : count);
    return ended_ ? 0 : 1;
}

} // namespace decoder
