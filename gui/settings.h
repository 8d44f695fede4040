// The settings file "Quillet.ini": every section and key the program keeps,
// with their defaults and read checks, in one table (SettingKeys). Each
// Read/Write pair moves one group of keys between the file and the
// process-wide values of its owner; read errors give the defaults and write
// failures are ignored.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace gui {

struct CommonSettings {
    std::string language; // display name of the chosen pack, up to 39 bytes
    int englishHelp = 0;
    std::string helpFile = "LINTAVA-RU.HLP";
    std::string archiverPath;      // archiver program
    std::string archiverExtension; // archive extension without the dot
    int parallelJobs = 0;          // tool runs at once; 0: as many as the cores this process may use
};

struct BatchSettings {
    std::string projectFolder, outputPath, djvuPath, decoderProject;
    int burnBook = 0, joinHyphens = 0, ignoreUnrecognized = 0, testFirst = 1, writeHtml = 1, zipHtml = 1;
    int directUtf8 = 0, saveOcrLayer = 1;
    int textLevel = 2; // 1 line, 2 word, 3 character
};

struct ManualSettings {
    std::string workPath, outputPath;
    int joinHyphens = 0, ignoreUnrecognized = 0, testFirst = 1, writeHtml = 1, zipHtml = 1;
    int directUtf8 = 1, burnBook = 1;
};

struct BurnSettings {
    std::string djvuPath, ocrPath; // folders with a trailing "/"
};

struct ExtractSettings {
    std::string outputPath;
    int convertHtml = 0, zipHtml = 1;
    int writeHocr = 0, writeAlto = 0; // hOCR and ALTO files beside the text file
};

struct DumpSettings {
    std::string projectFolder, outputFile;
};

// The decoder page's default options.
struct DecoderSettings {
    int format = 0, layer = 0, dpi = -1, hFlip = 0, vFlip = 0, rotate = 0;
    int toGray = 0, toBitonal = 0, bitonalLevel = -1, resizeWidth = -1, resizeHeight = -1;
    std::string pageRange; // emptied whenever the defaults are read
    std::string outputPath, djvuPath;
    int diskLimit = 1;
    int emptyTiff = 0; // written, never read back
};

struct Settings {
    CommonSettings common;
    BatchSettings batch;
    ManualSettings manual;
    BurnSettings burn;
    ExtractSettings extract;
    DumpSettings dump;
    DecoderSettings decoder;
};

// The process-wide values.
Settings& AppSettings();

// The groups of keys that one Read/Write pair moves.
enum class SettingGroup {
    kLanguage,
    kHelp,
    kArchiver,
    kParallel,
    kBatch,
    kManual,
    kBurn,
    kExtract,
    kDump,
    kDecoder
};

// One key of the settings file: where it is kept, what it holds, the default a
// missing key reads as and the check a read value goes through.
struct SettingKey {
    enum class Kind {
        kText,     // a text of at most textSize - 1 bytes
        kInt,      // a number
        kFlagText, // 1 when the text starts with "1", else 0
    };
    SettingGroup group;
    const char* section;
    const char* key;
    Kind kind;
    int defaultValue;                     // kInt
    std::size_t textSize;                 // kText, kFlagText
    int (*check)(int);                    // kInt: applied to the value read; null keeps it
    int (*written)(int);                  // kInt: the value written for a value; null writes it
    int& (*intField)(Settings&);          // kInt, kFlagText
    std::string& (*textField)(Settings&); // kText
};

// Every key, in the order they are written.
const std::vector<SettingKey>& SettingKeys();

// Reads or writes every key of a group; reading also applies the group's rules
// that join keys (the help file follows enghelp, gray excludes bitonal).
void ReadSettingGroup(SettingGroup group);
void WriteSettingGroup(SettingGroup group);

void ReadLanguageSetting();
void WriteLanguageSetting();
void ReadHelpSetting(); // also sets helpFile
void WriteHelpSetting();
// Whether the settings file holds a help choice ("enghelp") at all.
bool HelpSettingSaved();
void ReadArchiverSettings();
void WriteArchiverSettings();
// "Parallel jobs": how many tool runs the pages start at once.
void ReadParallelSetting();
void WriteParallelSetting();
// The most the setting accepts.
inline constexpr int kMaxParallelJobs = 256;
// The number of jobs the setting stands for: its value, or the usable cores
// (at most kMaxParallelJobs) while it holds 0.
int ParallelJobs();
// Keeps `jobs` (1..kMaxParallelJobs) as the setting; the usable cores are kept as
// 0 while the setting holds 0, so that it follows the machine it runs on.
void SetParallelJobs(int jobs);
void ReadBatchSettings();
void WriteBatchSettings();
void ReadManualSettings();
void WriteManualSettings();
void ReadBurnSettings();
void WriteBurnSettings();
void ReadExtractSettings();
void WriteExtractSettings();
void ReadDumpSettings();
void WriteDumpSettings();
void ReadDecoderSettings();
void WriteDecoderSettings();

} // namespace gui
