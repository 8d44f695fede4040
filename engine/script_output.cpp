#include "engine/script_output.h"

#include "engine/checked_output.h"

#include <array>
#include <charconv>
#include <cstring>

namespace engine {
namespace {

// Bytes that stand for themselves inside a quoted string. Quotes, parentheses and
// the backslash are escaped, and so are control bytes and DEL, so that a "." line
// inside a word can never end the set-txt expression.
constexpr std::array<bool, 128> kPlain = [] {
    std::array<bool, 128> plain{};
    for (int byte = 0x20; byte < 0x7F; ++byte) plain[byte] = true;
    for (char special : {'"', '(', ')', '\\'}) plain[static_cast<unsigned char>(special)] = false;
    return plain;
}();

// The same for UTF-8 text written as itself: parentheses need no escape inside a
// string; quotes, the backslash, control bytes and DEL still do.
constexpr std::array<bool, 128> kPlainInUtf8 = [] {
    std::array<bool, 128> plain = kPlain;
    plain['('] = plain[')'] = true;
    return plain;
}();

// The four characters that stand for each byte in escaped form: "\\ooo".
constexpr std::array<std::array<char, 4>, 256> kOctalEscapes = [] {
    std::array<std::array<char, 4>, 256> escapes{};
    for (unsigned byte = 0; byte < 256; ++byte)
        escapes[byte] = {'\\', static_cast<char>('0' + ((byte >> 6) & 7)),
                         static_cast<char>('0' + ((byte >> 3) & 7)), static_cast<char>('0' + (byte & 7))};
    return escapes;
}();

inline char* PutOctal(char* out, unsigned byte) {
    std::memcpy(out, kOctalEscapes[byte].data(), 4);
    return out + 4;
}

// A byte of a multi-byte UTF-8 sequence: escaped, or as itself in plain UTF-8.
template <bool PlainUtf8> inline char* PutHigh(char* out, unsigned byte) {
    if constexpr (PlainUtf8) {
        *out = static_cast<char>(byte);
        return out + 1;
    } else {
        return PutOctal(out, byte);
    }
}

template <bool PlainUtf8> char* PutText(char* out, std::u16string_view text) {
    const std::array<bool, 128>& plain = PlainUtf8 ? kPlainInUtf8 : kPlain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp < 0x80) {
            if (cp == 0) break;
            if (plain[cp])
                *out++ = static_cast<char>(cp);
            else
                out = PutOctal(out, cp);
            continue;
        }
        if (cp >= 0xD800 && cp <= 0xDFFF) {
            bool paired =
                cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
            cp = paired ? 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00) : 0xFFFD;
        }
        if (cp < 0x800) {
            out = PutHigh<PlainUtf8>(out, 0xC0 | (cp >> 6));
        } else if (cp < 0x10000) {
            out = PutHigh<PlainUtf8>(out, 0xE0 | (cp >> 12));
            out = PutHigh<PlainUtf8>(out, 0x80 | ((cp >> 6) & 0x3F));
        } else {
            out = PutHigh<PlainUtf8>(out, 0xF0 | (cp >> 18));
            out = PutHigh<PlainUtf8>(out, 0x80 | ((cp >> 12) & 0x3F));
            out = PutHigh<PlainUtf8>(out, 0x80 | ((cp >> 6) & 0x3F));
        }
        out = PutHigh<PlainUtf8>(out, 0x80 | (cp & 0x3F));
    }
    return out;
}

// Two decimal digits per entry: "00", "01", ... "99".
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

inline char* PutPair(char* out, unsigned v) {
    std::memcpy(out, kDigitPairs.data() + 2 * v, 2);
    return out + 2;
}

// A number as %d writes it; page coordinates (below 100,000) take a short path.
inline __attribute__((always_inline)) char* PutInt(char* out, int value) {
    if (value < 0 || value >= 100000) return std::to_chars(out, out + 11, value).ptr;
    auto v = static_cast<unsigned>(value);
    if (v < 10) {
        *out++ = static_cast<char>('0' + v);
    } else if (v < 100) {
        out = PutPair(out, v);
    } else if (v < 1000) {
        *out++ = static_cast<char>('0' + v / 100);
        out = PutPair(out, v % 100);
    } else if (v < 10000) {
        out = PutPair(PutPair(out, v / 100), v % 100);
    } else {
        *out++ = static_cast<char>('0' + v / 10000);
        out = PutPair(PutPair(out, v / 100 % 100), v % 100);
    }
    return out;
}

} // namespace

char* ScriptOutput::Grow(std::size_t n) {
    std::size_t capacity = capacity_ == 0 ? 64 * 1024 : capacity_;
    while (capacity - size_ < n) capacity *= 2;
    std::unique_ptr<char[]> data(new char[capacity]); // no need to clear it
    if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
    return data_.get() + size_;
}

void ScriptOutput::AppendBox(std::string_view head, int x1, int y1, int x2, int y2) {
    char* const start = Room(head.size() + 4 * 12);
    char* out = start;
    std::memcpy(out, head.data(), head.size());
    out = PutInt(out + head.size(), x1);
    *out++ = ' ';
    out = PutInt(out, y1);
    *out++ = ' ';
    out = PutInt(out, x2);
    *out++ = ' ';
    out = PutInt(out, y2);
    size_ += static_cast<std::size_t>(out - start);
}

void ScriptOutput::AppendEscapedText(std::u16string_view text, bool plainUtf8) {
    // Every unit gives at most three UTF-8 bytes (a pair of units four), each at
    // most four characters once escaped.
    char* const start = Room(12 * text.size());
    char* const out = plainUtf8 ? PutText<true>(start, text) : PutText<false>(start, text);
    size_ += static_cast<std::size_t>(out - start);
}

bool ScriptOutput::FlushTo(OutputRecord& record, std::FILE* stream) {
    const bool written = record.Write(stream, View());
    size_ = 0;
    return written;
}

} // namespace engine
