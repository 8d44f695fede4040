#include "modes/book_text_extraction.h"

#include "modes/book_text_split.h"
#include "modes/extract_text_file.h"

#include "tools/djvused_commands.h"
#include "tools/djvused_reason.h"
#include "tools/page_counters.h"
#include "tools/process_runner.h"
#include "tools/tool_location.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

namespace modes {
namespace {

// Results of the runs inside one book; a failed write and a missing tool end the book.
enum class Step { Done, WriteFailed, ToolMissing };

class BookReader {
  public:
    BookReader(const DjvusedRun& run, const std::string& book, std::FILE* file, BookTextProblems& problems)
        : run_(run), book_(book), file_(file), problems_(problems) {}

    // The pages of the range out of one run over the whole book; nullopt when that
    // run cannot stand for the per-page runs.
    std::optional<std::vector<BookPageText>> ReadInOneRun(std::size_t limit, int& result);
    // The page count as the extract mode takes it: -1 when it cannot be read or is 0.
    int CountPages(int& result);
    // Reads pages first..last in runs of at most kPagesPerRangeRun pages.
    Step ReadPages(int first, int last);

    Step Write(std::string_view bytes);
    Step WritePage(int page, std::string_view text) {
        return text.empty() ? Step::Done : Write(ExtractFilePageBlock(page, text));
    }

  private:
    Step ReadRange(int first, int last);
    Step ReadOnePage(int page);
    bool SplitRange(std::string_view output, int first, int last, std::vector<std::string_view>& texts) const;
    void Unread(int page, std::string_view output);

    const DjvusedRun& run_;
    const std::string& book_;
    std::FILE* file_;
    BookTextProblems& problems_;
    std::string marker_; // the page-count line between the pages of a range run
};

Step BookReader::Write(std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) == bytes.size()) return Step::Done;
    problems_.reason = tools::SystemReason(errno);
    return Step::WriteFailed;
}

std::optional<std::vector<BookPageText>> BookReader::ReadInOneRun(std::size_t limit, int& result) {
    std::optional<std::string> output;
    bool cut = false;
    result = run_(tools::DjvusedBookTextArguments(book_), limit, output, &cut);
    if (result != tools::kToolSucceeded || !output || cut || output->size() >= limit) return std::nullopt;
    std::vector<BookPageText> pages;
    if (!SplitBookText(*output, pages)) return std::nullopt;
    return pages;
}

int BookReader::CountPages(int& result) {
    std::optional<std::string> output;
    result = run_(tools::DjvusedPageCountArguments(book_), tools::kToolOutputLimit, output, nullptr);
    const std::string printed = output ? *output : std::string();
    const int count = result == tools::kToolSucceeded ? tools::ParsePageCount(printed) : 0;
    if (count <= 0) {
        problems_.reason = tools::DjvusedReason(printed);
        return -1;
    }
    marker_ = std::to_string(count) + "\n";
    return count;
}

Step BookReader::ReadPages(int first, int last) {
    for (int start = first; start <= last; start += kPagesPerRangeRun) {
        const Step step = ReadRange(start, std::min(last, start + (kPagesPerRangeRun - 1)));
        if (step != Step::Done) return step;
        if (start > last - kPagesPerRangeRun) break; // no overflow past INT_MAX
    }
    return Step::Done;
}

// One run for the whole range; when it fails, each half on its own, so that a
// damaged page costs a few runs, not one run for every page.
Step BookReader::ReadRange(int first, int last) {
    if (first == last) return ReadOnePage(first);
    std::optional<std::string> output;
    bool cut = false;
    const int result =
        run_(tools::DjvusedPageRangeTextArguments(first, last, book_), kBookTextOutputLimit, output, &cut);
    if (result == tools::kToolNotStarted) return Step::ToolMissing;
    std::vector<std::string_view> texts;
    if (result == tools::kToolSucceeded && output && !cut && SplitRange(*output, first, last, texts)) {
        for (int page = first; page <= last; ++page) {
            const Step step = WritePage(page, texts[static_cast<std::size_t>(page - first)]);
            if (step != Step::Done) return step;
        }
        return Step::Done;
    }
    const int middle = first + (last - first) / 2;
    const Step step = ReadRange(first, middle);
    return step != Step::Done ? step : ReadRange(middle + 1, last);
}

Step BookReader::ReadOnePage(int page) {
    std::optional<std::string> output;
    bool cut = false;
    const int result = run_(tools::DjvusedPageTextArguments(page, book_), kBookTextOutputLimit, output, &cut);
    if (result == tools::kToolNotStarted) return Step::ToolMissing;
    if (result > 0 && output && !cut) return WritePage(page, *output);
    Unread(page, cut ? std::string_view("output too long") : std::string_view(output ? *output : ""));
    return Step::Done;
}

void BookReader::Unread(int page, std::string_view output) {
    if (problems_.unreadPages.empty()) problems_.reason = tools::DjvusedReason(output);
    problems_.unreadPages.push_back(page);
}

// The texts of pages first..last out of a range run: the output is the marker
// line, then each page's text followed by the marker line again. False when the
// output has any other form.
bool BookReader::SplitRange(std::string_view output, int first, int last,
                            std::vector<std::string_view>& texts) const {
    if (marker_.empty() || !output.starts_with(marker_)) return false;
    std::size_t pos = marker_.size();
    const std::string endOfPage = "\n" + marker_;
    for (int page = first; page <= last; ++page) {
        if (output.substr(pos).starts_with(marker_)) {
            texts.emplace_back();
            pos += marker_.size();
            continue;
        }
        const std::size_t end = output.find(endOfPage, pos);
        if (end == std::string_view::npos) return false;
        const std::string_view text = output.substr(pos, end + 1 - pos);
        if (!text.starts_with("set-txt\n") || !text.ends_with("\n.\n")) return false;
        texts.push_back(text);
        pos = end + endOfPage.size();
    }
    return pos == output.size();
}

int ResultOf(Step step) {
    switch (step) {
    case Step::Done:
        return kBookTextWritten;
    case Step::WriteFailed:
        return kBookTextWriteFailed;
    case Step::ToolMissing:
        return kBookTextToolMissing;
    }
    return kBookTextWriteFailed;
}

} // namespace

int RunDjvusedHere(const std::vector<std::string>& arguments, std::size_t outputLimit,
                   std::optional<std::string>& output, bool* outputCut) {
    return tools::RunTool(tools::DjvusedDirectory(), tools::kDjvusedProgram, arguments, output, outputLimit,
                          outputCut);
}

int WriteBookTextFile(const DjvusedRun& run, const std::string& book, int firstPage, int lastPage,
                      std::FILE* file, ExtractWay way, ExtractWay* used, std::size_t oneRunLimit,
                      BookTextProblems* problems) {
    BookTextProblems ignored;
    BookTextProblems& noted = problems ? *problems : ignored;
    noted = {};
    BookReader reader(run, book, file, noted);
    // Pages are counted from 1; "select 0" would select the whole book.
    firstPage = std::max(firstPage, 1);
    if (reader.Write(kExtractFileHead) != Step::Done) return kBookTextWriteFailed;
    std::optional<std::vector<BookPageText>> pages;
    if (way == ExtractWay::OneRun) {
        int runResult = 0;
        pages = reader.ReadInOneRun(oneRunLimit, runResult);
        if (runResult == tools::kToolNotStarted) return kBookTextToolMissing;
    }
    if (used) *used = pages ? ExtractWay::OneRun : ExtractWay::PerPage;
    if (pages) {
        for (const BookPageText& page : *pages)
            if (page.page >= firstPage && page.page <= lastPage &&
                reader.WritePage(page.page, page.text) != Step::Done)
                return kBookTextWriteFailed;
    } else {
        int countResult = 0;
        const int count = reader.CountPages(countResult);
        // Without djvused no page could be read either: stop here, as at a page.
        if (countResult == tools::kToolNotStarted) return kBookTextToolMissing;
        if (count < 0) return kBookTextUnreadable;
        const int result = ResultOf(reader.ReadPages(firstPage, std::min(lastPage, count)));
        if (result != kBookTextWritten) return result;
    }
    if (reader.Write(kExtractFileTail) != Step::Done) return kBookTextWriteFailed;
    if (std::fflush(file) != 0) {
        noted.reason = tools::SystemReason(errno);
        return kBookTextWriteFailed;
    }
    return kBookTextWritten;
}

std::string PageListText(const std::vector<int>& pages) {
    std::string text;
    for (std::size_t i = 0; i < pages.size();) {
        std::size_t j = i;
        while (j + 1 < pages.size() && pages[j + 1] == pages[j] + 1) ++j;
        if (!text.empty()) text += ", ";
        text += std::to_string(pages[i]);
        if (j > i) text += "-" + std::to_string(pages[j]);
        i = j + 1;
    }
    return text;
}

} // namespace modes
