/*
 * Finds language packs, parses the chosen one into sections of numbered texts and answers text
 * lookups from it. ScanLanguages fills the list that FirstLanguage and NextLanguage walk. LoadPack
 * replaces sections_ only after the whole file has been read. ApplyToDialog, FindText and LangText
 * read sections_ through the shared Lang() instance, and LangText falls back to built-in strings.
 */
#include "gui/language_pack.h"

#include "gui/platform/dialog.h"
#include "gui/private_profile.h"
#include "gui/program_paths.h"
#include "gui/string_table.h"

#include <algorithm>
#include <climits>
#include <dirent.h>
#include <fstream>
#include <sys/stat.h>

namespace gui {

namespace {

// Larger files are refused, and the active pack stays.
constexpr std::streamoff kMaxPackBytes = 4 * 1024 * 1024;
constexpr std::size_t kLinePiece = 998; // longer lines go on as the next line
constexpr std::size_t kNameBytes = 28;
constexpr std::size_t kTextBytes = 399;

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    // Compares byte by byte after std::tolower; strings of different lengths never match.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool EndsWithIni(const std::string& name) {
    return name.size() >= 4 && EqualsIgnoringCase(name.substr(name.size() - 4), ".ini");
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Removes line feeds, blanks and tabs at the end (and a carriage return),
// then blanks and tabs at the start.
std::string TrimLine(const std::string& line) {
    std::size_t end = line.size();
    while (end > 0 &&
           (line[end - 1] == '\n' || line[end - 1] == '\r' || line[end - 1] == ' ' || line[end - 1] == '\t'))
        --end;
    std::size_t start = 0;
    while (start < end && (line[start] == ' ' || line[start] == '\t')) ++start;
    return line.substr(start, end - start);
}

// The file's lines as fixed-size reads deliver them.
std::vector<std::string> LinePieces(const std::string& data) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < data.size()) {
        const std::size_t feed = data.find('\n', pos);
        std::size_t len = feed == std::string::npos ? data.size() - pos : feed - pos + 1;
        // An over-long piece is cut at kLinePiece, then shortened while the byte after it is a
        // UTF-8 continuation byte (10xxxxxx), so that no character is split. For example, if byte
        // 998 continues a character whose lead byte is 997, the piece keeps 997 bytes.
        if (len > kLinePiece) {
            len = kLinePiece;
            while (len > 0 && (static_cast<unsigned char>(data[pos + len]) & 0xC0) == 0x80) --len;
            // Only when every byte checked is a continuation byte does the cut stay at kLinePiece.
            if (len == 0) len = kLinePiece;
        }
        lines.push_back(data.substr(pos, len));
        pos += len;
    }
    return lines;
}

bool StartsWithTitle(const std::string& line) {
    return line.size() >= 5 && EqualsIgnoringCase(line.substr(0, 5), "title");
}

bool IsCommonHeader(const std::string& line) {
    // Matches "[common]" in any case by checking bytes 1 to 6 and a "]" at byte 7; byte 0 is not
    // checked, as callers pass only lines beginning with "[".
    return line.size() >= 8 && EqualsIgnoringCase(line.substr(1, 6), "common") && line[7] == ']';
}

} // namespace

// Built on first use and shared by every caller in the process.
LanguagePack& Lang() {
    static LanguagePack pack;
    return pack;
}

void LanguagePack::ScanLanguages() {
    languages_.clear();
    cursor_ = 0;
    std::string folder;
    // Only the first candidate that exists as a folder is scanned, even if it holds no packs.
    for (const std::string& candidate : LanguageFolders())
        if (IsFolder(candidate)) {
            folder = candidate;
            break;
        }
    if (folder.empty()) return;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (EndsWithIni(name) && !IsFolder(folder + "/" + name)) names.push_back(name);
    }
    ::closedir(dir);
    // readdir gives no set order, so the names are sorted by byte to keep the list order fixed.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = folder + "/" + name;
        std::string display = GetPrivateProfileString("common", "name", "", kNameBytes + 1, path);
        // Packs for which the name lookup returns an empty string are left out.
        if (!display.empty()) languages_.push_back({path, display});
    }
}

const LanguageFile* LanguagePack::FirstLanguage() {
    cursor_ = 0;
    return NextLanguage();
}

const LanguageFile* LanguagePack::NextLanguage() {
    // The pointer goes into languages_, so it dangles after the next ScanLanguages, which clears
    // that list.
    return cursor_ < languages_.size() ? &languages_[cursor_++] : nullptr;
}

int LanguagePack::LoadPack(const LanguageFile* file) {
    if (!file) return 0;
    std::ifstream in(file->path, std::ios::binary);
    if (!in) return 0;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // A failed tellg gives -1 and is refused like an oversized file.
    if (size < 0 || size > kMaxPackBytes) return 0;
    in.seekg(0);
    std::string data(static_cast<std::size_t>(size), '\0');
    in.read(data.data(), size);
    if (!in) return 0;

    std::vector<LangSection> sections;
    bool building = false;
    bool skippingCommon = false;
    LangSection current;
    for (const std::string& piece : LinePieces(data)) {
        const std::string line = TrimLine(piece);
        // After a [common] header every line is ignored until the next line beginning with "[";
        // that line is then handled as a header below.
        if (skippingCommon) {
            if (line.empty() || line[0] != '[') continue;
            skippingCommon = false;
        }
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            // A section is stored only when the next header or the end of the file closes it.
            if (building) sections.push_back(std::move(current));
            current = LangSection();
            building = false;
            if (IsCommonHeader(line)) {
                skippingCommon = true;
                continue;
            }
            const std::size_t close = line.find(']');
            // "[dlg]" gives the name "dlg"; without a "]", everything after "[" is the name.
            current.name = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
            building = true;
            continue;
        }
        int id = 0;
        // The leading digits give the id, capped at INT_MAX so that long numbers cannot overflow.
        // Anything between them and "=" is ignored, so "12x=a" gives id 12.
        if (line[0] >= '0' && line[0] <= '9') {
            long long n = 0;
            for (std::size_t i = 0; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
                n = std::min<long long>(n * 10 + (line[i] - '0'), INT_MAX);
            id = static_cast<int>(n);
        } else if (StartsWithTitle(line)) {
            id = -1;
        } else {
            continue;
        }
        const std::size_t eq = line.find('=');
        // Drops id 0, lines without "=", and entries that come before the first section header.
        if (id == 0 || eq == std::string::npos || !building) continue;
        std::size_t start = eq + 1;
        while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
        std::string text = line.substr(start);
        // One pair of enclosing double quotes is removed, so blanks inside them survive the
        // trimming; a lone quote stays.
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
            text = text.substr(1, text.size() - 2);
        current.entries.push_back({id, std::move(text)});
    }
    if (building) sections.push_back(std::move(current));
    sections_ = std::move(sections);
    return 1;
}

void LanguagePack::ApplyToDialog(platform::Dialog& dialog, const std::string& section) const {
    for (const LangSection& s : sections_) {
        // Section names match regardless of case, and only the first matching section is applied.
        if (!EqualsIgnoringCase(s.name, section)) continue;
        for (const LangEntry& e : s.entries) {
            if (e.id == -1)
                dialog.setTitle(e.text);
            else if (dialog.has(e.id))
                dialog.setText(e.id, e.text);
        }
        return;
    }
}

std::string LanguagePack::FindText(int id, const std::string& section) const {
    for (const LangSection& s : sections_) {
        if (!EqualsIgnoringCase(s.name, section)) continue;
        for (const LangEntry& e : s.entries)
            if (e.id == id) return e.text;
        // A section that is found but lacks the id answers "@", just like a missing section.
        return "@";
    }
    return "@";
}

std::string LangText(int id) {
    std::string text = Lang().FindText(id, "common_text");
    if (text.starts_with('@') && !LoadBuiltinString(id, text)) text = "???" + std::to_string(id) + "???";
    // Every result, fallbacks included, is cut to kTextBytes by CutUtf8.
    return CutUtf8(text, kTextBytes);
}

std::string LangText2(int id) {
    return LangText(id);
}

void ApplyToDialog(platform::Dialog& dialog, const std::string& section) {
    Lang().ApplyToDialog(dialog, section);
}

} // namespace gui
