#include "book_text_extraction.h"

#include "book_text_split.h"
#include "extract_text_file.h"

#include "djvused_commands.h"
#include "page_counters.h"
#include "process_runner.h"
#include "tool_location.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace modes {
namespace {

bool Write(std::FILE* file, std::string_view bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// The pages of the range out of one run over the whole book; nullopt when that
// run cannot stand for the per-page runs.
std::optional<std::vector<BookPageText>> ReadInOneRun(const DjvusedRun& run, const std::string& book,
                                                      std::size_t limit, int& result) {
    std::optional<std::string> output;
    result = run(tools::DjvusedBookTextArguments(book), limit, output);
    if (result != tools::kToolSucceeded || !output || output->size() >= limit) return std::nullopt;
    std::vector<BookPageText> pages;
    if (!SplitBookText(*output, pages)) return std::nullopt;
    return pages;
}

// The page count as the extract mode takes it: -1 when it cannot be read or is 0.
// The runner's result of the count run goes to `result`.
int CountPages(const DjvusedRun& run, const std::string& book, int& result) {
    std::optional<std::string> output;
    result = run(tools::DjvusedPageCountArguments(book), tools::kToolOutputLimit, output);
    if (result != tools::kToolSucceeded) return -1;
    int count = tools::ParsePageCount(output ? *output : std::string());
    return count == 0 ? -1 : count;
}

int WritePerPage(const DjvusedRun& run, const std::string& book, int firstPage, int lastPage,
                 std::FILE* file) {
    int countResult = 0;
    const int count = CountPages(run, book, countResult);
    // Without djvused no page could be read either: stop here, as at a page.
    if (countResult == tools::kToolNotStarted) return kBookTextToolMissing;
    lastPage = std::min(lastPage, count);
    for (int page = firstPage; page <= lastPage; ++page) {
        std::optional<std::string> output;
        int result = run(tools::DjvusedPageTextArguments(page, book), tools::kToolOutputLimit, output);
        if (result == tools::kToolNotStarted) return kBookTextToolMissing;
        if (result > 0 && output && !output->empty() && !Write(file, ExtractFilePageBlock(page, *output)))
            return kBookTextWriteFailed;
    }
    return kBookTextWritten;
}

} // namespace

int RunDjvusedHere(const std::vector<std::string>& arguments, std::size_t outputLimit,
                   std::optional<std::string>& output) {
    return tools::fnStartDjvUsed(tools::DjvusedDirectory(), tools::kDjvusedProgram, arguments, output,
                                 outputLimit);
}

int WriteBookTextFile(const DjvusedRun& run, const std::string& book, int firstPage, int lastPage,
                      std::FILE* file, ExtractWay way, ExtractWay* used, std::size_t oneRunLimit) {
    // Pages are counted from 1; "select 0" would select the whole book.
    firstPage = std::max(firstPage, 1);
    if (!Write(file, kExtractFileHead)) return kBookTextWriteFailed;
    int result = kBookTextWritten;
    std::optional<std::vector<BookPageText>> pages;
    if (way == ExtractWay::OneRun) {
        int runResult = 0;
        pages = ReadInOneRun(run, book, oneRunLimit, runResult);
        if (runResult == tools::kToolNotStarted) return kBookTextToolMissing;
    }
    if (used) *used = pages ? ExtractWay::OneRun : ExtractWay::PerPage;
    if (pages) {
        for (const BookPageText& page : *pages)
            if (page.page >= firstPage && page.page <= lastPage &&
                !Write(file, ExtractFilePageBlock(page.page, page.text)))
                return kBookTextWriteFailed;
    } else {
        result = WritePerPage(run, book, firstPage, lastPage, file);
        if (result != kBookTextWritten) return result;
    }
    if (!Write(file, kExtractFileTail) || std::fflush(file) != 0) return kBookTextWriteFailed;
    return kBookTextWritten;
}

} // namespace modes
