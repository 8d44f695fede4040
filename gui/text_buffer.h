// A growable text for error logs: grows by 2000 bytes, or by the appended
// length plus 10 for texts of 2000 bytes and more.
#pragma once

#include <cstddef>
#include <memory>

namespace gui {

class TextBuffer {
  public:
    // 1, or 0 when memory runs out (the old text stays).
    int Append(const char* text);
    const char* Data() const { return data_ ? data_.get() : ""; }
    std::size_t Capacity() const { return capacity_; }
    std::size_t Length() const { return length_; }

  private:
    std::unique_ptr<char[]> data_;
    std::size_t capacity_ = 0;
    std::size_t length_ = 0;
};

} // namespace gui
