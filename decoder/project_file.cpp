#include "decoder/project_file.h"

#include "engine/ascii_case.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace decoder {
namespace {

constexpr std::string_view kMagic = "DECODER_PROJECT";

std::string_view SkipBlanks(std::string_view text) {
    std::size_t start = text.find_first_not_of(" \t");
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

// A decimal integer at the start of the text after optional blanks and a sign;
// 0 when there are no digits or the value does not fit an int.
int ParseDecimal(std::string_view text) {
    text = SkipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
        if (value > INT_MAX) return 0;
    }
    return static_cast<int>(negative ? -value : value);
}

} // namespace

bool HoldsLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

DecoderProjectFile::~DecoderProjectFile() = default;

bool DecoderProjectFile::Fail(int code) {
    error_ = code;
    return false;
}

std::string DecoderProjectFile::Reason() const {
    return error_ ? std::strerror(error_) : "write error";
}

bool DecoderProjectFile::OpenFile(const std::string& path, bool writing) {
    Close();
    error_ = 0;
    writing_ = writing;
    if (!writing) {
        file_.reset(std::fopen(path.c_str(), "r"));
        return file_ != nullptr || Fail(errno);
    }
    // An existing file is replaced only where it could be written, and keeps its mode.
    struct stat existing {};
    const bool exists = stat(path.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) return Fail(EISDIR);
    if (exists && access(path.c_str(), W_OK) != 0) return Fail(errno);
    // The records go to a work file beside the project; it keeps an earlier file's mode.
    auto work = std::make_unique<tools::WorkFile>(tools::FolderOf(path), ".dprj");
    if (work->Path().empty()) return Fail(errno);
    if (exists && chmod(work->Path().c_str(), existing.st_mode & 07777) != 0) return Fail(errno);
    file_.reset(std::fopen(work->Path().c_str(), "w"));
    if (!file_) return Fail(errno);
    work_ = std::move(work);
    target_ = path;
    return true;
}

bool DecoderProjectFile::Create(const std::string& path) {
    if (!OpenFile(path, true)) return false;
    std::fputs("DECODER_PROJECT\n", file_.get());
    return true;
}

bool DecoderProjectFile::WriteRecord(const std::string& path, int lastPage,
                                     std::span<const std::uint16_t> missingPages,
                                     const std::optional<std::string>& prefix, int processed) {
    if (!file_ || !writing_) return false;
    if (HoldsLineBreak(path) || (prefix && HoldsLineBreak(*prefix))) return false;
    std::string record = "\nfile=" + path + "\nlastpage=" + std::to_string(lastPage);
    if (!missingPages.empty())
        record += "\nmisspages=" +
                  FormatPageList(missingPages.first(std::min(missingPages.size(), kMaxMissingPages)));
    if (prefix) record += "\nprefix=" + *prefix;
    record += "\nprocessed=" + std::to_string(processed);
    return std::fwrite(record.data(), 1, record.size(), file_.get()) == record.size();
}

bool DecoderProjectFile::WriteRecord(const BookRecord& book) {
    return WriteRecord(book.path, book.lastPage, book.missingPages, book.prefix, book.processed);
}

bool DecoderProjectFile::Open(const std::string& path) {
    if (!OpenFile(path, false)) return false;
    if (!ReadLine() || !engine::StartsWithIgnoringCase(line_, kMagic) || !ReadLine()) {
        Close();
        return false;
    }
    return true;
}

// Reads the next line into line_ without its line end; a line is cut at a zero
// byte and after kLineLimit bytes (the rest of it is skipped). False at the end.
bool DecoderProjectFile::ReadLine() {
    line_.clear();
    int c = std::getc(file_.get());
    if (c == EOF) return false;
    bool cut = false;
    for (; c != EOF && c != '\n'; c = std::getc(file_.get())) {
        if (c == '\0') cut = true;
        if (!cut && line_.size() < kLineLimit) line_ += static_cast<char>(c);
    }
    if (!line_.empty() && line_.back() == '\r') line_.pop_back();
    return true;
}

bool DecoderProjectFile::ReadRecord(BookRecord& book, int& processed) {
    if (!file_ || writing_) return false;
    book.path.clear();
    book.lastPage = 0;
    book.missingPages.clear();
    bool havePath = false;
    do {
        std::string_view line = SkipBlanks(line_);
        if (engine::StartsWithIgnoringCase(line, "file=")) {
            if (havePath) return true; // this line starts the next record
            book.path = line.substr(5);
            havePath = true;
        } else if (engine::StartsWithIgnoringCase(line, "lastpage=")) {
            book.lastPage = ParseDecimal(line.substr(9));
        } else if (engine::StartsWithIgnoringCase(line, "misspages=")) {
            book.missingPages = ParsePageList(line.substr(10));
        } else if (engine::StartsWithIgnoringCase(line, "processed=")) {
            processed = ParseDecimal(line.substr(10));
        }
    } while (ReadLine());
    line_.clear();
    return havePath;
}

bool DecoderProjectFile::Close() {
    if (!file_) return true;
    line_.clear();
    if (!writing_) return std::fclose(file_.release()) == 0;
    // Every byte must have reached the disk before the file takes the project's name.
    errno = 0;
    bool ok =
        std::fflush(file_.get()) == 0 && std::ferror(file_.get()) == 0 && fsync(fileno(file_.get())) == 0;
    int code = errno;
    if (std::fclose(file_.release()) != 0 && ok) ok = false, code = errno;
    if (ok && !work_->Commit(target_)) ok = false, code = errno;
    work_.reset(); // removes the work file unless it took the project's name
    if (!ok) error_ = code;
    return ok;
}

std::vector<std::uint16_t> ParsePageList(std::string_view text) {
    std::vector<std::uint16_t> pages;
    text = SkipBlanks(text);
    while (pages.size() < kMaxMissingPages) {
        int value = ParseDecimal(text);
        if (value <= 0 || value > 0xFFFF) break;
        pages.push_back(static_cast<std::uint16_t>(value));
        std::size_t comma = text.find(',');
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return pages;
}

std::string FormatPageList(std::span<const std::uint16_t> pages) {
    std::string text;
    for (std::uint16_t page : pages) {
        if (!text.empty()) text += ',';
        text += std::to_string(page);
    }
    return text;
}

} // namespace decoder
