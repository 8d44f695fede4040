/*
 * Reads and edits INI-style files, keeping no state between calls. ReadLines loads a whole file
 * into lines and notes its line endings. FindSection and KeyLine locate a key, and FindValue
 * serves both getters. WritePrivateProfileString edits the lines in memory, then ReplaceFile swaps
 * the joined text in through a temporary file and a rename.
 */
#include "gui/private_profile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace gui {

namespace {

// Larger files are not profiles: they are neither read nor rewritten.
constexpr std::streamoff kMaxProfileBytes = 4 * 1024 * 1024;

// ok with exists false means the file is absent and may be created; ok false means it could not be
// read or is too large, so it must not be rewritten.
struct Lines {
    std::vector<std::string> lines;
    bool crlf = false;
    bool ok = false; // the file was read (or does not exist)
    bool exists = false;
};

Lines ReadLines(const std::string& path) {
    Lines result;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        struct stat st {};
        // An unopenable file that stat still finds, or a stat error other than ENOENT, leaves ok
        // false.
        result.ok = ::stat(path.c_str(), &st) != 0 && errno == ENOENT;
        return result;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxProfileBytes) return result;
    in.seekg(0);
    std::string data(static_cast<std::size_t>(size), '\0');
    in.read(data.data(), size);
    if (!in) return result;
    result.ok = result.exists = true;
    std::size_t start = 0;
    // Text ending in a newline gives no empty last line, while two newlines in a row give one
    // empty line; an empty file gives no lines.
    while (start < data.size()) {
        std::size_t end = data.find('\n', start);
        if (end == std::string::npos) end = data.size();
        std::string line = data.substr(start, end - start);
        // A single CRLF line makes the whole file be written back with CRLF endings.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            result.crlf = true;
        }
        result.lines.push_back(std::move(line));
        start = end + 1;
    }
    return result;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The section name of a header line, or false when the line is no header.
bool SectionHeader(std::string_view line, std::string_view& name) {
    line = Trim(line);
    if (line.empty() || line.front() != '[') return false;
    line.remove_prefix(1);
    const std::size_t close = line.find(']');
    // Without "]" the rest of the line is the name, and text after "]" is ignored, so "[ Batch ]
    // x" names Batch.
    name = Trim(close == std::string_view::npos ? line : line.substr(0, close));
    return true;
}

// Splits a key line; false for comments and blank lines.
bool KeyLine(std::string_view line, std::string_view& key, std::string_view& value) {
    line = Trim(line);
    if (line.empty() || line.front() == ';') return false;
    const std::size_t eq = line.find('=');
    key = Trim(line.substr(0, eq));
    value = eq == std::string_view::npos ? std::string_view() : Trim(line.substr(eq + 1));
    return true;
}

// Line range [begin, end) of the first section named `section`; begin is the header.
bool FindSection(const std::vector<std::string>& lines, const std::string& section, std::size_t& begin,
                 std::size_t& end) {
    std::string_view name;
    // Only the first matching header counts; its range ends at the next header of any name, or at
    // the end of the file.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!SectionHeader(lines[i], name) || !SameName(name, section)) continue;
        begin = i;
        end = i + 1;
        while (end < lines.size() && !SectionHeader(lines[end], name)) ++end;
        return true;
    }
    return false;
}

bool FindValue(const std::string& section, const std::string& key, const std::string& path,
               std::string& value) {
    const Lines file = ReadLines(path);
    std::size_t begin = 0, end = 0;
    if (!file.exists || !FindSection(file.lines, section, begin, end)) return false;
    std::string_view k, v;
    for (std::size_t i = begin + 1; i < end; ++i) {
        if (!KeyLine(file.lines[i], k, v) || !SameName(k, key)) continue;
        // One pair of matching quotes is removed, so a b in double quotes reads as a b; a lone
        // quote or mixed quotes stay as written.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        value.assign(v);
        return true;
    }
    return false;
}

// Replaces `path` by `content` through a temporary file in the same folder.
bool ReplaceFile(const std::string& path, const std::string& content) {
    std::string target = path;
    if (char* real = ::realpath(path.c_str(), nullptr)) { // write through a link, not over it
        target = real;
        std::free(real);
    }
    std::string temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    struct stat st {};
    // Copies the old file's permission bits; a new file gets 0644, which fchmod applies without
    // regard to the umask.
    if (::stat(target.c_str(), &st) == 0)
        ::fchmod(fd, st.st_mode & 07777);
    else
        ::fchmod(fd, 0644);
    std::size_t done = 0;
    bool ok = true;
    while (ok && done < content.size()) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    // fsync comes before the rename so the name never points at data not yet on disk; any failure
    // removes the temporary file and leaves the target as it was.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

} // namespace

std::string CutUtf8(const std::string& text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // Index maxBytes exists because the text is longer; stepping back over continuation bytes puts
    // the cut before a lead byte. For example, "aé" (61 C3 A9) with maxBytes 2 sees A9, backs to 1
    // and gives "a".
    std::size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& fallback, std::size_t size, const std::string& path) {
    std::string value;
    if (!FindValue(section, key, path, value)) value = fallback;
    // One byte is held back for a C buffer's terminator: size 260 allows 259 bytes, size 0 gives
    // empty text, and the fallback is cut the same way.
    return CutUtf8(value, size == 0 ? 0 : size - 1);
}

int GetPrivateProfileInt(const std::string& section, const std::string& key, int fallback,
                         const std::string& path) {
    std::string value;
    // Only a missing key or an empty value gives the fallback; abc or a lone minus gives 0.
    if (!FindValue(section, key, path, value) || value.empty()) return fallback;
    std::size_t i = 0;
    bool negative = false;
    if (value[i] == '-' || value[i] == '+') negative = value[i++] == '-';
    std::uint32_t n = 0; // wraps like the 32-bit reader it stands for
    while (i < value.size() && value[i] >= '0' && value[i] <= '9')
        n = n * 10u + static_cast<std::uint32_t>(value[i++] - '0');
    // Negation is unsigned: "-5" gives n = 5, then 4294967291, which converts to -5; "4294967297"
    // wraps to 1.
    if (negative) n = 0u - n;
    return static_cast<int>(n);
}

bool WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& path) {
    if (value.find_first_of("\r\n") != std::string::npos) return false;
    Lines file = ReadLines(path);
    if (!file.ok) return false;
    std::vector<std::string>& lines = file.lines;
    const std::string entry = key + "=" + value;
    std::size_t begin = 0, end = 0;
    if (FindSection(lines, section, begin, end)) {
        std::string_view k, v;
        bool replaced = false;
        for (std::size_t i = begin + 1; i < end && !replaced; ++i) {
            if (KeyLine(lines[i], k, v) && SameName(k, key)) {
                // Only the first matching key is rewritten; it keeps its spelling from the file
                // but loses the spaces around "=".
                lines[i] = std::string(k) + "=" + value;
                replaced = true;
            }
        }
        if (!replaced) {
            // The new key goes after the section's last non-blank line, so blank lines before the
            // next header stay below it; the backward walk never passes the header.
            std::size_t at = end;
            while (at > begin + 1 && Trim(lines[at - 1]).empty()) --at;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
        }
    } else {
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        // With trailing empty lines dropped, one blank line goes before the new section; a missing
        // or empty file ends up holding just the header and the entry.
        if (!lines.empty()) lines.emplace_back();
        lines.push_back("[" + section + "]");
        lines.push_back(entry);
    }
    std::string content;
    const char* eol = file.crlf ? "\r\n" : "\n";
    for (const std::string& line : lines) content += line + eol;
    return ReplaceFile(path, content);
}

} // namespace gui
