/*
 * Builds the ordered list of work paths that one run walks through. The constructor picks the
 * source by the specification's form: "@" and a list file, a wildcard, or a plain path kept as
 * given. Next then hands the paths out in order through cursor_. ok_ turns false when a list file
 * cannot be opened, holds an overlong line, or names a missing file; missing files are skipped
 * while reading goes on.
 */
#include "engine/input_file_list.h"

#include "engine/ascii_case.h"
#include "engine/regular_file.h"
#include "engine/wildcard.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

// For example "books/p1.frf" gives "books/" and "p1.frf" gives "".
std::string BaseFolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

InputFileList::InputFileList(const std::string& specification, int firstPosition, int lastPosition) {
    // The "@" test comes first, so a list file whose name holds wildcard characters is still read
    // as a list. A plain path is not checked for existence here.
    if (!specification.empty() && specification[0] == '@')
        ReadListFile(specification.substr(1));
    else if (HasWildcard(specification))
        ReadWildcard(specification, firstPosition, lastPosition);
    else
        files_.push_back(specification);
}

InputFileList::InputFileList(const std::vector<std::string>& paths) : files_(paths) {}

bool InputFileList::Next(std::string& path) {
    // Past the last path every call returns false; there is no rewind.
    if (cursor_ >= files_.size()) return false;
    path = files_[cursor_++];
    return true;
}

namespace {

// A list line longer than this is no file name: the list is refused unread
// beyond it, so that a file without line ends cannot take unbounded memory.
constexpr std::size_t kMaxListLine = 64 * 1024;

enum class ListLine { kRead, kEnd, kTooLong };

// The next line without its line feed.
ListLine ReadListLine(std::FILE* in, std::string& line) {
    line.clear();
    int c = std::getc(in);
    // kEnd comes only when no character at all is left, so a last line without a line feed is
    // still returned as kRead.
    if (c == EOF) return ListLine::kEnd;
    for (; c != EOF && c != '\n'; c = std::getc(in)) {
        // The check comes before the append, so a line of exactly kMaxListLine characters is read
        // whole and one more character gives kTooLong.
        if (line.size() == kMaxListLine) return ListLine::kTooLong;
        line.push_back(static_cast<char>(c));
    }
    return ListLine::kRead;
}

} // namespace

void InputFileList::ReadListFile(const std::string& listPath) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(OpenRegularFile(listPath), std::fclose);
    if (!in) {
        ok_ = false;
        return;
    }
    // Relative entries are resolved against the list file's folder, not the working folder.
    const std::string base = BaseFolderOf(listPath);
    std::string line;
    // A Windows line end is accepted.
    for (ListLine read; (read = ReadListLine(in.get(), line)) != ListLine::kEnd;) {
        if (read == ListLine::kTooLong) {
            ok_ = false;
            return;
        }
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t begin = line.find_first_not_of(" \t");
        if (begin == std::string::npos) continue;
        std::size_t end = line.find_last_not_of(" \t");
        std::string entry = line.substr(begin, end - begin + 1);
        // Blank lines and lines starting with ";" or "#" after leading blanks are skipped.
        if (entry[0] == ';' || entry[0] == '#') continue;
        // With list "books/list.txt", entry "p1.frf" becomes "books/p1.frf", while "x/p1.frf" or
        // "c:p1.frf" is kept as written.
        std::string path = entry.find_first_of("/:") != std::string::npos ? entry : base + entry;
        std::error_code error;
        // Each missing file is named and the list fails, but later lines are still checked, so
        // every missing file is reported in one pass.
        if (!fs::exists(path, error)) {
            std::fprintf(stderr, "\n *** Missing file \"%s\"", path.c_str());
            ok_ = false;
            continue;
        }
        files_.push_back(std::move(path));
    }
}

void InputFileList::ReadWildcard(const std::string& specification, int firstPosition, int lastPosition) {
    const std::string base = BaseFolderOf(specification);
    const std::string pattern = specification.substr(base.size());

    // Names in byte order, so that entries equal without case keep a fixed order.
    std::vector<std::string> names;
    std::error_code error;
    // Without a folder part the current folder is searched; a folder that cannot be opened leaves
    // the list empty with ok_ unchanged.
    fs::directory_iterator it(base.empty() ? fs::path(".") : fs::path(base), error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::error_code statusError;
        if (it->is_directory(statusError)) continue;
        std::string name = it->path().filename().string();
        if (MatchWildcard(pattern, name)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end());
    for (const auto& name : names) files_.push_back(base + name);
    // Byte order first, then a stable sort without case: "B.frf" and "b.frf" compare equal and
    // keep "B.frf" first.
    std::stable_sort(files_.begin(), files_.end(), [](const std::string& a, const std::string& b) {
        return CompareIgnoringAsciiCase(a, b) < 0;
    });

    // With ten files, first 3 and last 5, the list is cut to five and two are dropped, leaving
    // files 3 to 5; with first 9 only min(8, 4) = 4 are dropped, leaving file 5.
    if (lastPosition > 0 && files_.size() > static_cast<std::size_t>(lastPosition))
        files_.resize(static_cast<std::size_t>(lastPosition));
    // The front is cut, but the last remaining file always stays.
    if (firstPosition > 1 && !files_.empty()) {
        const std::size_t drop =
            std::min<std::size_t>(static_cast<std::size_t>(firstPosition - 1), files_.size() - 1);
        files_.erase(files_.begin(), files_.begin() + static_cast<std::ptrdiff_t>(drop));
    }
}

} // namespace engine
