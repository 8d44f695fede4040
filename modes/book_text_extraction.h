// Extracting one book's hidden text into its OCR text file (the layout of
// extract_text_file.h). One djvused run reads the whole book and is split into
// pages; when that run fails, is cut at its output limit or prints something
// else, the book is read again in page ranges, and a range that fails is halved
// until the pages that cannot be read stand alone. Both ways write the same bytes.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace modes {

// Runs djvused with these arguments, keeping at most `outputLimit` bytes of its
// output and telling through `outputCut` (when given) whether more came; the
// process runner's result (see process_runner.h).
using DjvusedRun = std::function<int(const std::vector<std::string>& arguments, std::size_t outputLimit,
                                     std::optional<std::string>& output, bool* outputCut)>;

// Runs djvused on the calling thread (tools::DjvusedDirectory()).
int RunDjvusedHere(const std::vector<std::string>& arguments, std::size_t outputLimit,
                   std::optional<std::string>& output, bool* outputCut = nullptr);

// The output kept of one run over a whole book or a page range; a page whose own
// text is longer cannot be read.
inline constexpr std::size_t kBookTextOutputLimit = std::size_t{256} << 20;

// Pages read in one run when the book is read in ranges (the run's commands stay
// far below the system's limit on one argument).
inline constexpr int kPagesPerRangeRun = 1000;

enum class ExtractWay { OneRun, PerPage };

// Results of WriteBookTextFile.
inline constexpr int kBookTextWritten = 1;      // every page that could be read (see unreadPages)
inline constexpr int kBookTextWriteFailed = 0;  // the file could not be written (disk full)
inline constexpr int kBookTextToolMissing = -1; // djvused could not be started; no "save" line
inline constexpr int kBookTextUnreadable = 2;   // the book's pages could not be counted: nothing read

// What kept a book's text from being read whole.
struct BookTextProblems {
    std::vector<int> unreadPages; // pages whose text djvused could not give, ascending
    std::string reason;           // djvused's reason for the first failure, or the system's for a write
};

// Writes the text file of `book` into `file`: the removal line, every page from
// `firstPage` to `lastPage` (and no further than the book's last page) that has
// text, and "save". `way` chooses how to start; `used` tells how it was read.
// The one run keeps at most `oneRunLimit` bytes; output that reaches it may have
// lost pages, so the book is then read in ranges.
int WriteBookTextFile(const DjvusedRun& run, const std::string& book, int firstPage, int lastPage,
                      std::FILE* file, ExtractWay way = ExtractWay::OneRun, ExtractWay* used = nullptr,
                      std::size_t oneRunLimit = kBookTextOutputLimit, BookTextProblems* problems = nullptr);

// "3, 7-9, 12": pages as a message names them.
std::string PageListText(const std::vector<int>& pages);

} // namespace modes
