#include "command_line.h"

#include "driver.h"
#include "job_options.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace console {
namespace {

// The number that starts the text, as atoi reads it (0 when there is none), kept
// within the range of an int instead of overflowing.
int LeadingNumber(const std::string& text) {
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

bool NamesExistingFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// The input arguments as the job's input: one is a file, a wildcard or a list
// file. Several are the work files of a shell-expanded wildcard, converted in
// their order, when each names an existing file; otherwise a second input makes
// the command line unusable, without a message.
bool TakeInputs(const std::vector<std::string>& inputs) {
    engine::JobOptions& job = engine::Job();
    if (inputs.size() == 1) {
        std::string arg = inputs[0];
        // One pair of enclosing double quotes is removed; a lone quote gives
        // an empty specification.
        if (!arg.empty() && arg.front() == '"' && arg.back() == '"')
            arg = arg.size() >= 2 ? arg.substr(1, arg.size() - 2) : std::string();
        job.szInputSpec = arg;
        return true;
    }
    if (inputs.empty()) return true;
    std::string listFile;
    for (const std::string& input : inputs) {
        if (input.starts_with('@'))
            listFile = input;
        else if (!NamesExistingFile(input))
            return false;
    }
    if (!listFile.empty()) {
        std::fprintf(stderr, "quillet: the list file %s cannot be combined with further inputs\n",
                     listFile.c_str());
        return false;
    }
    job.inputFiles = inputs;
    job.szInputSpec = inputs[0];
    return true;
}

} // namespace

int ParseCommandLine(int argc, char** argv, std::string* longOption) {
    engine::JobOptions& job = engine::Job();
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.empty() || arg[0] != '-') {
            inputs.push_back(arg);
            continue;
        }
        // --help, --version and unknown long options end the parsing.
        if (arg.starts_with("--")) {
            if (longOption != nullptr) *longOption = arg;
            return 0;
        }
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
        case 'u':
            job.bPlainUtf8 = 1;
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
    if (!TakeInputs(inputs)) return 0;
    return engine::CheckJobOptions();
}

int RunQuillet(int argc, char** argv) {
    engine::ResetJobOptions();
    engine::Job().fpMessages = stderr;
    std::string longOption;
    if (!ParseCommandLine(argc, argv, &longOption)) {
        if (longOption == "--help") {
            PrintHelp();
            return 0;
        }
        if (longOption == "--version") {
            PrintVersion();
            return 0;
        }
        if (!longOption.empty()) std::fprintf(stderr, "quillet: unknown option %s\n", longOption.c_str());
        PrintUsage();
        return 1;
    }
    engine::Job().fpScript = stdout;
    return engine::RunConversion(engine::Job().bTestOnly, 0, 0, 0, nullptr, 0);
}

} // namespace console
