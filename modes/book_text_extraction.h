// Extracting one book's hidden text into its OCR text file (the layout of
// extract_text_file.h). One djvused run reads the whole book and is split into
// pages; when that run fails, is cut at its output limit or prints something
// else, the book is read again one page per run. Both ways write the same bytes.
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
// output; the process runner's result (see process_runner.h).
using DjvusedRun = std::function<int(const std::vector<std::string>& arguments, std::size_t outputLimit,
                                     std::optional<std::string>& output)>;

// Runs djvused on the calling thread (tools::DjvusedDirectory()).
int RunDjvusedHere(const std::vector<std::string>& arguments, std::size_t outputLimit,
                   std::optional<std::string>& output);

// The output kept of the one run over a whole book; a book with more text is
// read page by page.
inline constexpr std::size_t kBookTextOutputLimit = std::size_t{256} << 20;

enum class ExtractWay { OneRun, PerPage };

// Results of WriteBookTextFile.
inline constexpr int kBookTextWritten = 1;
inline constexpr int kBookTextWriteFailed = 0;  // the file could not be written (disk full)
inline constexpr int kBookTextToolMissing = -1; // djvused could not be started; no "save" line

// Writes the text file of `book` into `file`: the removal line, every page from
// `firstPage` to `lastPage` (and no further than the book's last page) that has
// text, and "save". `way` chooses how to start; `used` tells how it was read.
// The one run keeps at most `oneRunLimit` bytes; output that reaches it may have
// lost pages, so the book is then read page by page.
int WriteBookTextFile(const DjvusedRun& run, const std::string& book, int firstPage, int lastPage,
                      std::FILE* file, ExtractWay way = ExtractWay::OneRun, ExtractWay* used = nullptr,
                      std::size_t oneRunLimit = kBookTextOutputLimit);

} // namespace modes
