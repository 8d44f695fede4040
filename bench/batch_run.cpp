// bench-batch-run [-j N] <project folder> <output folder> <book>...
//
// One batch run without a window, as the batch page makes it: each book's pages
// counted by djvused, no test pass, scripts kept in the output folder, HTML off,
// every book burned, at most N burns at once (default 1). Exit code 0 when every
// book was converted and burned, else 1 (what went wrong is written to stderr).
#include "modes/batch_run.h"
#include "modes/plain_batch_sink.h"
#include "tools/page_counters.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

int main(int argc, char** argv) {
    int jobs = 1, first = 1;
    if (argc > 2 && std::strcmp(argv[1], "-j") == 0) {
        jobs = std::atoi(argv[2]);
        first = 3;
    }
    if (argc - first < 3 || jobs < 1) {
        std::fprintf(stderr, "usage: bench-batch-run [-j N] <project folder> <output folder> <book>...\n");
        return 2;
    }
    modes::BatchOptions options;
    options.projectFolder = argv[first];
    options.workingFolder = argv[first + 1];
    options.keepScripts = true;
    options.jobs = jobs;
    std::vector<modes::BatchEntry> books;
    for (int i = first + 2; i < argc; ++i) {
        modes::BatchEntry entry{FileNameOf(argv[i]), {}};
        entry.book.path = argv[i];
        std::optional<std::string> output;
        if (tools::GetDjvupages(entry.book.path, entry.book.lastPage, output) != 1) {
            std::fprintf(stderr, "cannot count the pages of %s\n", argv[i]);
            return 1;
        }
        books.push_back(entry);
    }
    const std::size_t count = books.size();
    modes::PlainBatchSink sink;
    const modes::RunSummary summary = modes::BatchRun(std::move(books), options, sink).Run();
    const bool clean = summary.failures == 0 && !summary.stopped &&
                       summary.books == static_cast<int>(count) &&
                       summary.filesWritten == static_cast<int>(2 * count);
    if (!clean)
        std::fprintf(stderr, "books %d, pages %d, files written %d, failures %d%s\n", summary.books,
                     summary.pages, summary.filesWritten, summary.failures,
                     summary.stopped ? ", stopped" : "");
    return clean ? 0 : 1;
}
