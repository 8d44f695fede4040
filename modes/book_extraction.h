// One book's files of the extract page: its OCR text file and, when asked, its
// HTML, hOCR and ALTO files, each written under a work name and renamed when
// complete. Needs no window, so that several books can be extracted at once on
// threads of their own; the page shows what each book left.
#pragma once

#include "modes/book_text_extraction.h"

#include <climits>
#include <string>
#include <vector>

namespace tools {
class CancelToken;
}

namespace modes {

struct ExtractOptions {
    std::string outputFolder;
    int firstPage = 1, lastPage = INT_MAX;
    bool html = false, hocr = false, alto = false;
};

// What kept a file of a book from being written; the page words each as its message.
enum class ExtractProblem {
    CannotWriteFile,        // {file, reason}
    CannotReadBook,         // {book, reason}
    PagesNotRead,           // {pages, book, reason}
    HtmlConversionFailed,   // {text file, converter's report}
    MarkupConversionFailed, // {"hOCR" or "ALTO", text file, converter's report}
};

struct ExtractFailure {
    ExtractProblem problem;
    std::vector<std::string> values;
};

struct BookExtraction {
    bool whole = false;       // every file asked for was written, from every page
    bool toolMissing = false; // djvused could not be started
    bool cancelled = false;   // the run was cancelled: files not finished were not written
    std::string htmlPath;     // the HTML file written ("" when none), for the archiver
    std::vector<ExtractFailure> failures;
};

// "<folder>/<name><ending>".
std::string OutputFile(const std::string& folder, const std::string& name, const char* ending);

// Writes the files of `book` (named `name` in the output folder) with `run`.
// A cancel (the token, when given) ends the book: what was not complete is not
// written.
BookExtraction ExtractBookFiles(const ExtractOptions& options, const std::string& book,
                                const std::string& name, const DjvusedRun& run,
                                const tools::CancelToken* cancel = nullptr);

// A djvused run with the cancel token of its job: a cancelled token starts no
// further run, and ends the one that runs.
DjvusedRun DjvusedRunWithToken(const tools::CancelToken& cancel);

} // namespace modes
