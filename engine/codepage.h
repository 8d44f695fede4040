// Text conversions between UTF-16 (work files), the narrow code page and UTF-8.
// On this platform the narrow ("ANSI") code page is UTF-8, so the round trip
// through it is lossless; an unpaired surrogate always becomes U+FFFD.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// UTF-16 to UTF-8. Stops at the first zero unit, like the C conversions it stands
// for. Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// UTF-16 to the narrow code page (UTF-8 here); same rules as Utf16ToUtf8.
inline std::string Utf16ToAnsi(std::u16string_view text) {
    return Utf16ToUtf8(text);
}

// UTF-8 to UTF-16; malformed sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
// The same, appended to `out`.
void AppendUtf8AsUtf16(std::u16string& out, std::string_view text);

// The text sent through the narrow code page and back; characters without a
// mapping would become the default character (none lack one here).
std::u16string RoundTripThroughAnsi(std::u16string_view text);

// Bytes of the UTF-8 form of the text up to its first zero unit.
std::size_t Utf8Length(std::u16string_view text);

// Converts into a field of `capacity` bytes including the terminator: returns the
// number of bytes written including the terminator, or 0 when the text does not fit.
std::size_t Utf16ToAnsiField(std::u16string_view text, std::string& field, std::size_t capacity);

} // namespace engine
