// pdpg -pAll -s <pdf>
// Prints the number of pages of a PDF file as the first line of its output.
// Exit code 0 on success; 1 with a one-line message when the file cannot be read;
// 2 for any other command line.
#include <poppler-document.h>
#include <poppler-global.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Poppler's own diagnostics would add lines of their own to the output.
void SilencePoppler(const std::string&, void*) {}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::strcmp(argv[1], "-pAll") != 0 || std::strcmp(argv[2], "-s") != 0) {
        std::fprintf(stderr, "usage: pdpg -pAll -s <pdf file>\n");
        return 2;
    }
    poppler::set_debug_error_function(SilencePoppler, nullptr);
    std::unique_ptr<poppler::document> document(poppler::document::load_from_file(argv[3]));
    if (!document) {
        std::fprintf(stderr, "pdpg: cannot read PDF file %s\n", argv[3]);
        return 1;
    }
    if (document->is_locked()) {
        std::fprintf(stderr, "pdpg: PDF file %s is locked by a password\n", argv[3]);
        return 1;
    }
    std::printf("%d\n", document->pages());
    return std::fflush(stdout) == 0 ? 0 : 1;
}
