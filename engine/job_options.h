// The process-wide options record that steers a conversion run, the streams and
// page counter that belong with it, and the engine's message routine.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace engine {

struct JobOptions {
    std::string szInputSpec;  // work file, wildcard, or "@" + list file
    std::string szOutputPath; // script file; empty: write to fpScript as it is
    int nFirstPage = -1;      // -1: none given
    int bJoinHyphens = 1;
    int nTextLevel = 2; // 1 line, 2 word, 3 character
    std::string szPictureDumpPath;
    int bTestOnly = 0;
    int bQuiet = 0;
    int bPagesFromNames = 0;
    int bIgnoreUnrecognized = 0;
    int bPrintTiffPath = 0;
    int bPrintTiffName = 0;
    int bDumpPictures = 0;
    int bDumpPicturesToFile = 0;
    int bDirectUtf8 = 1;
    int nScaleLo = 0;
    int nScaleHi = 0;
    int bSuppressScript = 0; // derived by CheckJobOptions
    // Console additions: work files given one by one (used instead of
    // szInputSpec when not empty, in their order; failures then name their
    // file), and script text written as UTF-8 rather than octal escapes.
    std::vector<std::string> inputFiles;
    int bPlainUtf8 = 0;
    // A work file that the next console message names first (set by the driver
    // for files given one by one; cleared once named).
    std::string messageFile;

    std::FILE* fpScript = nullptr;
    std::FILE* fpMessages = nullptr; // null means standard error
    std::FILE* fpPictures = nullptr;
    int nPageNumber = 0;
};

// The one record of the process.
JobOptions& Job();
// Back to the defaults (used by tests and by each console start).
void ResetJobOptions();

// Fills the record from the GUI's mode pages; 1 when the result passes CheckJobOptions.
int SetJobOptions(int firstPage, int testOnly, int ignoreUnrecognized, int plainHyphenation,
                  const std::string& projectFolder, const std::string& outputPath, int scaleLo, int scaleHi,
                  int directUtf8);
void SetTextLevel(int level);
int CheckJobOptions();
int OpenScriptOutput();

// printf-style engine message: to fpMessages in the console, to the progress
// dialog's error list in the desktop program (see EngineUi).
void ReportMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Closes a stream unless it is standard output or standard error.
void CloseUnlessStandard(std::FILE*& stream);

} // namespace engine
