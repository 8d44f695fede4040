// The script writer's output buffer: text is formatted straight into one growing
// block of memory and handed to the stream a page at a time, so that a book of
// hundreds of thousands of words costs few system calls.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

namespace engine {

class OutputRecord;

class ScriptOutput {
  public:
    void Append(std::string_view text) {
        std::memcpy(Room(text.size()), text.data(), text.size());
        size_ += text.size();
    }
    void Append(char c) { *Room(1) = c, ++size_; }
    // A head such as "\n  (word " and four numbers separated by blanks.
    void AppendBox(std::string_view head, int x1, int y1, int x2, int y2);
    // UTF-16 text (up to its first zero unit) as UTF-8 inside a djvused string:
    // printable ASCII as itself, every other byte as a backslash and three octal
    // digits. Unpaired surrogates become U+FFFD. With plainUtf8, bytes of
    // non-ASCII characters and parentheses stand for themselves.
    void AppendEscapedText(std::u16string_view text, bool plainUtf8 = false);

    std::size_t Size() const { return size_; }
    std::string_view View() const { return {data_.get(), size_}; }
    // Writes everything to the stream (nothing when it is null) and empties the
    // buffer; false when the write failed (recorded as an output failure).
    bool FlushTo(OutputRecord& record, std::FILE* stream);

  private:
    // At least n writable bytes at the end.
    char* Room(std::size_t n) { return capacity_ - size_ >= n ? data_.get() + size_ : Grow(n); }
    char* Grow(std::size_t n);

    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace engine
