#include "console/command_line.h"

#include "engine/conversion_sink.h"
#include "engine/driver.h"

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

enum class LongOptionResult { kNone, kTaken, kMissingValue };

// The outputs and settings beyond the one-letter options: "--hocr FILE" and
// "--alto FILE" also write the pages as hOCR or ALTO, "--dpi N" gives the
// resolution of ALTO files measured in mm10 or inch1200. The value may follow as
// the next argument or after "=".
LongOptionResult LongOption(const std::string& arg, int& i, int argc, char** argv,
                            engine::ConversionJob& job) {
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
            job.hocrPath = value;
        else if (n == "--alto")
            job.altoPath = value;
        else
            job.resolution = std::max(0, LeadingNumber(value));
        return LongOptionResult::kTaken;
    }
    return LongOptionResult::kNone;
}

bool NamesExistingFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

// The input arguments as the job's input: one is a file, a wildcard or a list
// file. Several are the work files of a shell-expanded wildcard, converted in
// their order, when each names an existing file; otherwise a second input makes
// the command line unusable, without a message.
bool TakeInputs(const std::vector<std::string>& inputs, engine::ConversionJob& job) {
    if (inputs.size() == 1) {
        std::string arg = inputs[0];
        // One pair of enclosing double quotes is removed; a lone quote gives
        // an empty specification.
        if (!arg.empty() && arg.front() == '"' && arg.back() == '"')
            arg = arg.size() >= 2 ? arg.substr(1, arg.size() - 2) : std::string();
        job.inputSpec = arg;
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
    job.inputSpec = inputs[0];
    return true;
}

} // namespace

bool ParseCommandLine(int argc, char** argv, engine::ConversionJob& job, std::string* longOption) {
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.empty() || arg[0] != '-') {
            inputs.push_back(arg);
            continue;
        }
        const LongOptionResult taken = LongOption(arg, i, argc, argv, job);
        if (taken == LongOptionResult::kMissingValue) return false;
        if (taken == LongOptionResult::kTaken) continue;
        // --help, --version and unknown long options end the parsing.
        if (arg.starts_with("--")) {
            if (longOption != nullptr) *longOption = arg;
            return false;
        }
        std::string option = arg.substr(1);
        if (option.empty()) {
            if (++i >= argc) return false;
            option = argv[i];
        }
        if (option.empty()) continue;
        switch (option[0]) {
        case 'g':
            job.pagesFromNames = true;
            break;
        case 'h':
            job.joinHyphens = false;
            break;
        case 'i':
            job.ignoreUnrecognized = true;
            break;
        case 'q':
            job.quiet = true;
            break;
        case 'r':
            job.textLevel = 1;
            break;
        case 't':
            job.testOnly = true;
            job.pagesFromNames = true;
            break;
        case 'u':
            job.plainUtf8 = true;
            break;
        case 'p': {
            std::string rest = option.substr(1);
            if (rest == "n1") {
                // -pn2 outranks -pn1, whichever comes first.
                if (job.imageNames == engine::ImageNames::kNone)
                    job.imageNames = engine::ImageNames::kFullPath;
            } else if (rest == "n2") {
                job.imageNames = engine::ImageNames::kFileNameOnly;
            } else if (rest == "ic") {
                job.pictureDump = engine::PictureDump::kStandardOutput;
            } else if (rest == "icf") {
                if (++i >= argc) return false;
                // -pic outranks -picf, whichever comes first.
                if (job.pictureDump == engine::PictureDump::kNone)
                    job.pictureDump = engine::PictureDump::kFile;
                job.picturePath = argv[i];
            } else {
                if (rest.empty()) {
                    if (++i >= argc) return false;
                    rest = argv[i];
                }
                job.firstPage = LeadingNumber(rest);
            }
            break;
        }
        default:
            break; // other letters are ignored
        }
    }
    return TakeInputs(inputs, job);
}

int RunQuillet(int argc, char** argv) {
    engine::ConversionJob job;
    std::string longOption;
    bool usable = ParseCommandLine(argc, argv, job, &longOption);
    // Messages go to standard error, a test run's with its report to standard output.
    engine::StreamSink sink(job.testOnly ? stdout : stderr);
    std::string problem;
    if (usable && !engine::CheckConversionJob(job, problem)) {
        sink.Message("\n" + problem);
        usable = false;
    }
    if (!usable) {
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
    return engine::RunConversion(job, sink);
}

} // namespace console
