// A private-profile (INI) file reader and writer with the Windows rules:
// "[section]" headers and "key=value" lines, names compared without regard
// to ASCII case, values trimmed and freed of one pair of enclosing quotes,
// the first section and the first key of a name win, a missing file or key
// reads as the default, and the first write creates the file.
#pragma once

#include <cstddef>
#include <string>

namespace gui {

// The value as a buffer of `size` bytes would hold it: at most size - 1 bytes,
// cut at a character boundary.
std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& fallback, std::size_t size, const std::string& path);

// Optional sign and leading decimal digits of the value (0 when there are
// none); the default when the key is missing or its value is empty.
int GetPrivateProfileInt(const std::string& section, const std::string& key, int fallback,
                         const std::string& path);

// Sets one key, keeping every other line of the file as it was. The file is
// replaced in one step, so a failed write leaves the old file whole. Returns
// false (and writes nothing) when the file cannot be written, is too large to
// be a profile, or the value holds a line break.
bool WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& path);

// Cuts a UTF-8 text to at most `maxBytes` bytes without splitting a character.
std::string CutUtf8(const std::string& text, std::size_t maxBytes);

} // namespace gui
