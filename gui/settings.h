// The settings file "Quillet.ini": every section and key the program keeps,
// with their defaults and read checks. Each Read/Write pair moves one group of
// keys between the file and the process-wide values of its owner; read errors
// give the defaults and write failures are ignored.
#pragma once

#include <string>

namespace gui {

struct CommonSettings {
    std::string szLanguage; // display name of the chosen pack, up to 39 bytes
    int bEnglishHelp = 0;
    std::string szHelpFile = "LINTAVA-RU.HLP";
    std::string szWzipPath; // archiver program
    std::string szWzipExt;  // archive extension without the dot
};

struct BatchSettings {
    std::string szProjPath, szOutputPath, szDjvuPath, szDecoderPrj;
    int bBurnDjvu = 0, bHyph = 0, bIgnore = 0, bTest = 1, bGenHtml = 1, bZipHtml = 1;
    int bDirectUtf8 = 0, bSaveOcrLayer = 1;
    int nOcrType = 2; // 1 line, 2 word, 3 character
};

struct ManualSettings {
    std::string szWorkPath, szOutputPath;
    int bHyph = 0, bIgnore = 0, bTest = 1, bGenHtml = 1, bZipHtml = 1;
    int bDirectUtf8 = 1, bBurnDjvu = 1;
};

struct BurnSettings {
    std::string szDjvuPath, szOcrPath; // folders with a trailing "/"
};

struct ExtractSettings {
    std::string szOutputPath;
    int bConvertHtml = 0, bZipHtml = 1;
};

struct DumpSettings {
    std::string szProjPath, szOutputFile;
};

// The decoder page's default options.
struct DecoderSettings {
    int nOutFormat = 0, nLayer = 0, nDpi = -1, bHFlip = 0, bVFlip = 0, nRotate = 0;
    int bToGray = 0, bToBitonal = 0, nBitonalLevel = -1, nResizeW = -1, nResizeH = -1;
    std::string szPageRange; // emptied whenever the defaults are read
    std::string szOutputPath, szDjvuPath;
    int nDiskLimit = 1;
    int bEmptyTiff = 0; // written, never read back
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

void ReadLanguageSetting();
void WriteLanguageSetting();
void ReadHelpSetting(); // also sets szHelpFile
void WriteHelpSetting();
void ReadArchiverSettings();
void WriteArchiverSettings();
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
