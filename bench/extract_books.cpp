// bench-extract-books JOBS OUT BOOK...
//
// Writes each BOOK's OCR text file into the folder OUT as the extract page does
// with its "Parallel jobs" setting at JOBS: the books on parallel jobs, each read
// by one djvused run, written under a work name and renamed. Exits 1 when a book
// was not written whole.
#include "modes/book_extraction.h"
#include "tools/parallel_runs.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 4 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: bench-extract-books JOBS OUT BOOK...\n");
        return 2;
    }
    modes::ExtractOptions options;
    options.outputFolder = argv[2];
    std::vector<std::string> books;
    for (int i = 3; i < argc; ++i) books.push_back(std::filesystem::absolute(argv[i]).string());
    std::vector<modes::BookExtraction> results(books.size());
    tools::ParallelRuns runs(static_cast<std::size_t>(std::atoi(argv[1])));
    for (std::size_t i = 0; i < books.size(); ++i)
        runs.Add([&, i](const tools::CancelToken& cancel) {
            const std::string name = std::filesystem::path(books[i]).filename().string();
            results[i] =
                modes::ExtractBookFiles(options, books[i], name, modes::DjvusedRunWithToken(cancel), &cancel);
        });
    runs.WaitIdle();
    int status = 0;
    for (std::size_t i = 0; i < books.size(); ++i)
        if (!results[i].whole) {
            std::fprintf(stderr, "bench-extract-books: %s was not written whole\n", books[i].c_str());
            status = 1;
        }
    return status;
}
