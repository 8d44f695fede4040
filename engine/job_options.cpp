/*
 * Holds the process's single options record and UI hooks, each created on first use. SetJobOptions
 * fills the record from the GUI and then runs CheckJobOptions, which derives the script and
 * message settings and rejects a missing input or page; OpenScriptOutput is then called to create
 * the script. ReportMessage sends text to the UI callback when one is set, otherwise to fpMessages
 * or standard error.
 */
#include "job_options.h"

#include "checked_output.h"
#include "engine_ui.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine {

JobOptions& Job() {
    static JobOptions options;
    return options;
}

EngineUi& Ui() {
    static EngineUi ui;
    return ui;
}

void ResetJobOptions() {
    // Streams held by the old record are not closed here.
    Job() = JobOptions{};
}

void CloseUnlessStandard(std::FILE*& stream) {
    // The pointer is nulled even for a standard stream, so a second call does nothing.
    if (stream != nullptr && stream != stdout && stream != stderr) std::fclose(stream);
    stream = nullptr;
}

void ReportMessage(const char* format, ...) {
    va_list args;
    va_start(args, format);
    if (Ui().reportMessage != nullptr) {
        // The desktop program's form: at most 399 characters, shown as one line of
        // the progress dialog's error list.
        char line[400];
        // Output is cut to 399 characters plus the terminator; on a formatting error the line is
        // left empty.
        if (std::vsnprintf(line, sizeof line, format, args) < 0) line[0] = '\0';
        va_end(args);
        // Line feeds become blanks, as the message fills a single line of the list.
        for (char& c : line) {
            if (c == '\0') break;
            if (c == '\n') c = ' ';
        }
        Ui().reportMessage(line);
        return;
    }
    va_list copy;
    // The copy is spent measuring the length, so args is still unused for the real formatting; a
    // negative size gives empty text.
    va_copy(copy, args);
    int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> text(size > 0 ? static_cast<std::size_t>(size) + 1 : 1, '\0');
    if (size > 0) std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);

    std::FILE* out = Job().fpMessages != nullptr ? Job().fpMessages : stderr;
    // The pending file name is written once, before the first message after it was set, then
    // cleared so later messages do not repeat it.
    if (!Job().messageFile.empty()) {
        const std::string line = "\n** File \"" + Job().messageFile + "\"...";
        Job().messageFile.clear();
        WriteOutput(out, line);
    }
    WriteOutput(out, std::string_view(text.data(), size > 0 ? static_cast<std::size_t>(size) : 0));
    FlushOutput(out);
}

// A check failure: a message box in the desktop program, a message line in the console.
static void ReportCheckFailure(const char* text) {
    if (Ui().errorBox != nullptr)
        Ui().errorBox(text);
    else
        ReportMessage("\n%s", text);
}

int CheckJobOptions() {
    JobOptions& job = Job();
    // Order matters: the GUI forces the script on, test-only then suppresses it, and any
    // suppression moves messages to standard output.
    if (Ui().guiBuild) job.bSuppressScript = 0;
    if (job.bTestOnly) job.bSuppressScript = 1;
    if (job.bSuppressScript) job.fpMessages = stdout;
    if (job.szInputSpec.empty()) {
        ReportCheckFailure("**** file name/list not specified ***");
        return 0;
    }
    if (job.szInputSpec == "*") job.szInputSpec = "*.frf";
    // A page of -1 passes only when pages come from file names.
    if (job.nFirstPage == -1 && !job.bPagesFromNames) {
        ReportCheckFailure("**** page number not specified ***");
        return 0;
    }
    return 1;
}

int SetJobOptions(int firstPage, int testOnly, int ignoreUnrecognized, int plainHyphenation,
                  const std::string& projectFolder, const std::string& outputPath, int scaleLo, int scaleHi,
                  int directUtf8) {
    JobOptions& job = Job();
    job.nFirstPage = firstPage;
    job.bTestOnly = testOnly;
    job.bIgnoreUnrecognized = ignoreUnrecognized;
    job.bJoinHyphens = !plainHyphenation;
    job.szOutputPath = outputPath;
    job.nScaleLo = scaleLo;
    job.nScaleHi = scaleHi;
    job.bDirectUtf8 = directUtf8;
    job.bQuiet = 1;
    job.bPagesFromNames = 0;
    job.bSuppressScript = 0;
    job.szInputSpec = projectFolder;
    if (job.szInputSpec.empty() || job.szInputSpec.back() != '/') job.szInputSpec += '/';
    job.szInputSpec += "*.frf";
    return CheckJobOptions();
}

void SetTextLevel(int level) {
    Job().nTextLevel = level;
}

int OpenScriptOutput() {
    JobOptions& job = Job();
    if (job.bTestOnly) return 1;
    // Without an output path the run succeeds only when the script already goes to standard
    // output.
    if (job.szOutputPath.empty()) return job.fpScript == stdout ? 1 : 0;
    std::remove(job.szOutputPath.c_str());
    job.fpScript = std::fopen(job.szOutputPath.c_str(), "w");
    if (job.fpScript == nullptr) {
        ReportCheckFailure("**** file not created ***");
        return 0;
    }
    return 1;
}

} // namespace engine
