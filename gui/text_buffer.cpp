/*
 * Appends C strings to one heap array that always ends with a zero byte, reallocating and copying
 * the old text whenever the next text and its zero would not fit.
 */
#include "gui/text_buffer.h"

#include <cstring>
#include <new>

namespace gui {

int TextBuffer::Append(const char* text) {
    const std::size_t n = text ? std::strlen(text) : 0;
    // Empty or null text succeeds without allocating, so Data() can still return the "" literal.
    if (n == 0) return 1;
    if (length_ + n + 1 >= capacity_) {
        // Example: "abc" into an empty buffer gives 0+3+1 >= 0, so step 2000 and capacity 2000; a
        // 2500-byte text gets a 2510-byte step.
        const std::size_t step = n >= 2000 ? n + 10 : 2000;
        std::unique_ptr<char[]> grown(new (std::nothrow) char[capacity_ + step]);
        if (!grown) return 0;
        if (length_ > 0) std::memcpy(grown.get(), data_.get(), length_);
        data_ = std::move(grown);
        capacity_ += step;
    }
    std::memcpy(data_.get() + length_, text, n + 1);
    length_ += n;
    return 1;
}

} // namespace gui
