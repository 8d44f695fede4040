// The decoder project file (.dprj): a plain-text record, per DjVu book, of its
// path, last page, missing pages, image-name prefix and processed count. The
// decoder writes it; the batch mode reads it to fill its book list.
//
// Layout: the magic "DECODER_PROJECT" and a line feed, then every record line
// preceded (not followed) by a line feed, so the file has an empty line after the
// magic and none at its end. Keys are read without regard to letter case and may
// be preceded by blanks or tabs; a "\r\n" line end is accepted.
#pragma once

#include "decoder/book_record.h"
#include "tools/work_files.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace decoder {

class DecoderProjectFile {
  public:
    DecoderProjectFile() = default;
    ~DecoderProjectFile(); // a file being written and not closed is dropped
    DecoderProjectFile(const DecoderProjectFile&) = delete;
    DecoderProjectFile& operator=(const DecoderProjectFile&) = delete;

    // Starts the file at `path` with the magic line; false, having written
    // nothing, when it cannot be created. The records go to a temporary file
    // beside it, which replaces `path` only when Close saved all of it.
    bool Create(const std::string& path);
    // Appends one book's record. The "misspages=" line is left out when there are
    // no missing pages (at most kMaxMissingPages are written), the "prefix=" line
    // when there is no prefix. False when the file is not open for writing, or when
    // the path or prefix holds a line break (it could not be read back).
    bool WriteRecord(const std::string& path, int lastPage, std::span<const std::uint16_t> missingPages,
                     const std::optional<std::string>& prefix, int processed);
    // The same for a book's record: its path, last page, missing pages, prefix
    // and processed count.
    bool WriteRecord(const BookRecord& book);

    // Opens a project for reading: false when it cannot be opened, its first line
    // does not begin with the magic (any letter case), or no line follows it.
    bool Open(const std::string& path);
    // Reads the next record into the book's path, last page and missing pages,
    // and `processed` (left as it is when the record has no "processed=" line).
    // Values before the first "file=" line belong to the first record. False when
    // no further record has a path, or the file is not open for reading.
    bool ReadRecord(BookRecord& book, int& processed);

    // Closes the file; false when data written to it could not be saved (an
    // earlier file at the path then stays as it was).
    bool Close();
    // Why Create or Close failed, as the system says it.
    std::string Reason() const;

    // Lines longer than this are read whole, but only their first bytes are kept.
    static constexpr std::size_t kLineLimit = 8192;

  private:
    bool OpenFile(const std::string& path, bool writing);
    bool ReadLine();
    bool Fail(int code);

    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::string line_; // the line Read record looks at next
    bool writing_ = false;
    std::unique_ptr<tools::WorkFile> work_; // while writing: the file written
    std::string target_;                    // and the path it replaces
    int error_ = 0;                         // errno of the last failure
};

// Whether the text holds a line break, which a record line cannot hold.
bool HoldsLineBreak(std::string_view text);

// Reads a comma-separated missing-page list: leading blanks and tabs are skipped;
// each number is taken at the current place up to the next ","; a number that is
// 0, missing or beyond 65535 ends the list, as does the 200th number.
std::vector<std::uint16_t> ParsePageList(std::string_view text);
// The numbers in decimal separated by "," (empty for none).
std::string FormatPageList(std::span<const std::uint16_t> pages);

} // namespace decoder
