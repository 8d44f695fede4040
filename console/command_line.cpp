#include "command_line.h"

#include "driver.h"
#include "job_options.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace console {
namespace {

// The number that starts the text, as atoi reads it (0 when there is none), kept
// within the range of an int instead of overflowing.
int LeadingNumber(const std::string& text) {
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

enum class LongOptionResult { kNone, kTaken, kMissingValue };

// The outputs and settings beyond the one-letter options: "--hocr FILE" and
// "--alto FILE" also write the pages as hOCR or ALTO, "--dpi N" gives the
// resolution of ALTO files measured in mm10 or inch1200. The value may follow as
// the next argument or after "=".
LongOptionResult LongOption(const std::string& arg, int& i, int argc, char** argv, engine::JobOptions& job) {
    static constexpr const char* kNames[] = {"--hocr", "--alto", "--dpi"};
    for (const char* name : kNames) {
        const std::string n = name;
        std::string value;
        if (arg == n) {
            if (i + 1 >= argc) return LongOptionResult::kMissingValue;
            value = argv[++i];
        } else if (arg.rfind(n + "=", 0) == 0) {
            value = arg.substr(n.size() + 1);
        } else {
            continue;
        }
        if (n == "--hocr")
            job.szHocrPath = value;
        else if (n == "--alto")
            job.szAltoPath = value;
        else
            job.nResolution = std::max(0, LeadingNumber(value));
        return LongOptionResult::kTaken;
    }
    return LongOptionResult::kNone;
}

} // namespace

int ParseCommandLine(int argc, char** argv) {
    engine::JobOptions& job = engine::Job();
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.empty() || arg[0] != '-') {
            if (!job.szInputSpec.empty()) return 0;
            // One pair of enclosing double quotes is removed; a lone quote gives
            // an empty specification.
            if (!arg.empty() && arg.front() == '"' && arg.back() == '"')
                arg = arg.size() >= 2 ? arg.substr(1, arg.size() - 2) : std::string();
            job.szInputSpec = arg;
            continue;
        }
        const LongOptionResult longOption = LongOption(arg, i, argc, argv, job);
        if (longOption == LongOptionResult::kMissingValue) return 0;
        if (longOption == LongOptionResult::kTaken) continue;
        std::string option = arg.substr(1);
        if (option.empty()) {
            if (++i >= argc) return 0;
            option = argv[i];
        }
        if (option.empty()) continue;
        switch (option[0]) {
        case 'g':
            job.bPagesFromNames = 1;
            break;
        case 'h':
            job.bJoinHyphens = 0;
            break;
        case 'i':
            job.bIgnoreUnrecognized = 1;
            break;
        case 'q':
            job.bQuiet = 1;
            break;
        case 'r':
            job.nTextLevel = 1;
            break;
        case 't':
            job.bTestOnly = 1;
            job.bPagesFromNames = 1;
            break;
        case 'p': {
            std::string rest = option.substr(1);
            if (rest == "n1") {
                job.bPrintTiffPath = 1;
            } else if (rest == "n2") {
                job.bPrintTiffName = 1;
            } else if (rest == "ic") {
                job.bDumpPictures = 1;
            } else if (rest == "icf") {
                if (++i >= argc) return 0;
                job.bDumpPicturesToFile = 1;
                job.szPictureDumpPath = argv[i];
            } else {
                if (rest.empty()) {
                    if (++i >= argc) return 0;
                    rest = argv[i];
                }
                job.nFirstPage = LeadingNumber(rest);
            }
            break;
        }
        default:
            break; // other letters are ignored
        }
    }
    return engine::CheckJobOptions();
}

int RunQuillet(int argc, char** argv) {
    engine::ResetJobOptions();
    engine::Job().fpMessages = stderr;
    if (!ParseCommandLine(argc, argv)) {
        PrintUsage();
        return 1;
    }
    engine::Job().fpScript = stdout;
    return engine::RunConversion(engine::Job().bTestOnly, 0, 0, 0, nullptr, 0);
}

} // namespace console
