#include "console/command_line.h"

#include <cstdio>

namespace console {

namespace {
// Shared by the usage banner and the version line, so both always show the same version.
constexpr const char* kVersion = "1.14 r4";

// The last line has no line end, so the short usage stops right after it, and PrintHelp relies on
// kMoreHelp's leading line ends to finish it.
constexpr const char* kHelp =
    "\n"
    "This program extract OCR information from work files\n"
    "of FineReader v. 7.x/9.x and produce output file, compatible\n"
    "with utility DJVUSED.EXE.\n"
    "Output text is printed on standard output (stdout)\n"
    "\n"
    "Usage:  Quillet [options] <FRF file> [options]\n"
    "Options are:\n"
    "  -p <n>           -- page number in DjVu file\n"
    "  -g               -- auto generate page number, from digits in FRF file name\n"
    "  -h               -- normal hyphenation between lines\n"
    "  -i               -- ignore unrecognized pages\n"
    "  -r               -- switch OCR format to \"line mode\" \n"
    "  -t               -- test if format is recognized\n"
    "  -q               -- on test \"-t\", suppress all messages except errors\n"
    "  -pn1             -- print corresponding fullpath TIFF file name\n"
    "  -pn2             -- print corresponding pure TIFF file name\n"
    "  -pic             -- dump picture info to stdout\n"
    "  -picf <file>     -- dump picture info to <file>\n"
    "<FRF file>         -- file name or wildcard. If begin with '@',\n"
    "                       this is file with file names list";

constexpr const char* kCopyright = "Copyright (c) 2026 the Lintava developers; free software, no warranty.\n";

// The two leading line ends close the last line of kHelp and leave one empty line before the extra
// options.
constexpr const char* kMoreHelp =
    "\n"
    "\n"
    "More options:\n"
    "  -u               -- write the text as UTF-8 instead of octal escapes\n"
    "  --help           -- print this text\n"
    "  --version        -- print the version\n"
    "  --hocr <file>    -- also write the pages as hOCR to <file>\n"
    "  --alto <file>    -- also write the pages as ALTO v4 to <file>\n"
    "  --dpi <n>        -- scan resolution of ALTO inputs measured in mm10 or inch1200\n"
    "<FRF file> may also be hOCR or ALTO files (Tesseract's, for example).\n"
    "Several <FRF file> names (a wildcard the shell expanded) are converted in\n"
    "the order given. The manual page quillet(1) tells more.\n";
} // namespace

void PrintUsage() {
    std::printf("\nQuillet to produce OCR-ed DjVu files, version %s beta\n", kVersion);
    std::printf("%s", kCopyright);
    std::printf("%s", kHelp);
    std::fflush(stdout);
}

// Reuses the whole short usage unchanged and only appends the extra options, so the long help
// always begins with the short one.
void PrintHelp() {
    PrintUsage();
    std::printf("%s", kMoreHelp);
    std::fflush(stdout);
}

void PrintVersion() {
    std::printf("quillet %s\n%s", kVersion, kCopyright);
    std::fflush(stdout);
}

} // namespace console
