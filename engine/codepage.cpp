/*
 * Converts between UTF-16 and UTF-8 one code point at a time, turning every unpaired surrogate and
 * every malformed UTF-8 sequence into U+FFFD. The UTF-16 side stops at the first zero unit. The
 * narrow-code-page functions reuse the UTF-8 ones, and Utf8Length counts bytes by the same rules
 * without building the string.
 */
#include "engine/codepage.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Writes the UTF-8 bytes of cp at out; returns the end.
char* PutUtf8(char* out, char32_t cp) {
    // Example: U+00E9 is below 0x800, so it becomes 0xC0|0x03 = 0xC3 then 0x80|0x29 = 0xA9.
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        // The remaining 20 bits split into ten high and ten low; U+1F600 leaves 0xF600, giving
        // 0xD83D then 0xDE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

bool IsHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

} // namespace

std::string Utf16ToUtf8(std::u16string_view text) {
    // At most three bytes per unit: a surrogate pair makes four bytes of two units.
    std::string out(text.size() * 3, '\0');
    char* end = out.data();
    for (std::size_t i = 0; i < text.size() && text[i] != 0; ++i) {
        char16_t u = text[i];
        char32_t cp = u;
        if (IsHighSurrogate(u)) {
            if (i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
                cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
                ++i;
            } else {
                cp = kReplacement;
            }
        } else if (IsLowSurrogate(u)) {
            cp = kReplacement;
        }
        end = PutUtf8(end, cp);
    }
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    AppendUtf8AsUtf16(out, text);
    return out;
}

void AppendUtf8AsUtf16(std::u16string& out, std::string_view text) {
    static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    std::size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        int extra = byte < 0x80             ? 0
                    : (byte & 0xE0) == 0xC0 ? 1
                    : (byte & 0xF0) == 0xE0 ? 2
                    : (byte & 0xF8) == 0xF0 ? 3
                                            : -1;
        // An invalid lead byte, or one whose continuation bytes would run past the text, yields
        // one U+FFFD. Only that byte is consumed.
        if (extra < 0 || text.size() - i <= static_cast<std::size_t>(extra)) {
            AppendUtf16(out, extra == 0 ? byte : kReplacement);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: 5 for a two-byte lead, 4 for three, 3 for
        // four.
        char32_t cp = extra == 0 ? byte : byte & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra && ok; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Rejects broken continuation bytes, overlong forms (C0 80 decodes to 0, below
        // kMinimum[1]), values past U+10FFFF and encoded surrogates. Only the lead byte is
        // consumed, so the next byte is tried as a new lead.
        if (!ok || cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            AppendUtf16(out, kReplacement);
            ++i;
            continue;
        }
        AppendUtf16(out, cp);
        i += extra + 1;
    }
}

std::u16string RoundTripThroughAnsi(std::u16string_view text) {
    return Utf8ToUtf16(Utf16ToAnsi(text));
}

std::size_t Utf8Length(std::u16string_view text) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size() && text[i] != 0; ++i) {
        char16_t u = text[i];
        if (u < 0x80) {
            length += 1;
        } else if (u < 0x800) {
            length += 2;
        } else if (IsHighSurrogate(u) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            length += 4;
            ++i;
        } else {
            length += 3; // other units, and unpaired surrogates as U+FFFD
        }
    }
    return length;
}

std::size_t Utf16ToAnsiField(std::u16string_view text, std::string& field, std::size_t capacity) {
    std::string converted = Utf16ToAnsi(text);
    // The converted bytes plus a terminator must fit; otherwise nothing partial is kept. For
    // example, 4 bytes into capacity 4 empties the field and returns 0.
    if (capacity == 0 || converted.size() + 1 > capacity) {
        field.clear();
        return 0;
    }
    field = std::move(converted);
    return field.size() + 1;
}

} // namespace engine
