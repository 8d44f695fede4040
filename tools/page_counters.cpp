/*
 * Counts the pages of a DjVu book or a PDF file by running the matching tool and reading the
 * number at the start of its output. Both counters share CountPages, which turns a successful run
 * into a parsed count and leaves any failure's result and output to the caller.
 */
#include "tools/page_counters.h"

#include "tools/djvused_commands.h"
#include "tools/process_runner.h"
#include "tools/tool_location.h"

#include <algorithm>
#include <climits>

namespace tools {
namespace {

int CountPages(const std::string& directory, const std::string& program,
               const std::vector<std::string>& arguments, int& pageCount,
               std::optional<std::string>& output) {
    int result = RunTool(directory, program, arguments, output);
    // Zero or below is a failure and is passed through, with the output kept for the caller's
    // message.
    if (result <= 0) return result;
    // A success with no output parses as 0 pages.
    pageCount = ParsePageCount(output ? *output : std::string());
    output.reset();
    return 1;
}

} // namespace

int ParsePageCount(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::vector<std::string> PdfPageCountArguments(const std::string& pdfPath) {
    return {"-pAll", "-s", pdfPath};
}

int GetDjvupages(const std::string& bookPath, int& pageCount, std::optional<std::string>& output) {
    return CountPages(DjvusedDirectory(), kDjvusedProgram, DjvusedPageCountArguments(bookPath), pageCount,
                      output);
}

int GetPdfpages(const std::string& pdfPath, int& pageCount, std::optional<std::string>& output) {
    return CountPages(ProgramDirectory(), kPdpgProgram, PdfPageCountArguments(pdfPath), pageCount, output);
}

} // namespace tools
