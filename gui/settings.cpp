#include "settings.h"

#include "private_profile.h"
#include "program_paths.h"

namespace gui {

namespace {

constexpr std::size_t kTextBuffer = 260;

std::string Text(const char* section, const char* key, std::size_t size = kTextBuffer) {
    return GetPrivateProfileString(section, key, "", size, SettingsFilePath());
}

int Int(const char* section, const char* key, int fallback) {
    return GetPrivateProfileInt(section, key, fallback, SettingsFilePath());
}

void Put(const char* section, const char* key, const std::string& value) {
    PrepareSettingsFolder();
    WritePrivateProfileString(section, key, value, SettingsFilePath());
}

void Put(const char* section, const char* key, int value) {
    Put(section, key, std::to_string(value));
}

int NonZeroIsOne(int v) {
    return v != 0 ? 1 : 0;
}
int InRangeOr(int v, int low, int high, int fallback) {
    return v < low || v > high ? fallback : v;
}

} // namespace

Settings& AppSettings() {
    static Settings settings;
    return settings;
}

void ReadLanguageSetting() {
    AppSettings().common.szLanguage = Text("common", "language", 40);
}

void WriteLanguageSetting() {
    Put("common", "language", AppSettings().common.szLanguage);
}

void ReadHelpSetting() {
    CommonSettings& c = AppSettings().common;
    c.bEnglishHelp = Text("common", "enghelp").starts_with('1') ? 1 : 0;
    c.szHelpFile = c.bEnglishHelp ? "LINTAVA-EN.HLP" : "LINTAVA-RU.HLP";
}

void WriteHelpSetting() {
    Put("common", "enghelp", AppSettings().common.bEnglishHelp);
}

void ReadArchiverSettings() {
    CommonSettings& c = AppSettings().common;
    c.szWzipPath = Text("common", "wzip_path");
    c.szWzipExt = Text("common", "wzip_ext");
}

void WriteArchiverSettings() {
    const CommonSettings& c = AppSettings().common;
    Put("common", "wzip_path", c.szWzipPath);
    Put("common", "wzip_ext", c.szWzipExt);
}

void ReadBatchSettings() {
    BatchSettings& b = AppSettings().batch;
    b.szProjPath = Text("batch", "proj_path");
    b.szOutputPath = Text("batch", "outputpath");
    b.szDjvuPath = Text("batch", "djvupath");
    b.szDecoderPrj = Text("batch", "decoderprj");
    b.bBurnDjvu = Int("batch", "burnDjvu", 0);
    b.bHyph = Int("batch", "boolHyph", 0);
    b.bIgnore = Int("batch", "boolIgnore", 0);
    b.bTest = Int("batch", "boolTest", 1);
    b.bGenHtml = Int("batch", "boolGenHtml", 1);
    b.bZipHtml = Int("batch", "boolZipHtml", 1);
    b.bDirectUtf8 = Int("batch", "directUTF8", 0);
    b.bSaveOcrLayer = Int("batch", "saveOcrLayer", 1);
    b.nOcrType = InRangeOr(Int("batch", "ocr_type", 2), 1, 3, 2);
}

void WriteBatchSettings() {
    const BatchSettings& b = AppSettings().batch;
    Put("batch", "proj_path", b.szProjPath);
    Put("batch", "outputpath", b.szOutputPath);
    Put("batch", "djvupath", b.szDjvuPath);
    Put("batch", "decoderprj", b.szDecoderPrj);
    Put("batch", "burnDjvu", b.bBurnDjvu);
    Put("batch", "boolHyph", b.bHyph);
    Put("batch", "boolIgnore", b.bIgnore);
    Put("batch", "boolTest", b.bTest);
    Put("batch", "boolGenHtml", b.bGenHtml);
    Put("batch", "boolZipHtml", b.bZipHtml);
    Put("batch", "directUTF8", b.bDirectUtf8);
    Put("batch", "saveOcrLayer", b.bSaveOcrLayer);
    Put("batch", "ocr_type", b.nOcrType == 3 ? 2 : b.nOcrType); // "Char" is not remembered
}

void ReadManualSettings() {
    ManualSettings& m = AppSettings().manual;
    m.szWorkPath = Text("manual", "Workpath");
    m.szOutputPath = Text("manual", "Outputpath");
    m.bHyph = Int("manual", "boolHyph", 0);
    m.bIgnore = Int("manual", "boolIgnore", 0);
    m.bTest = Int("manual", "boolTest", 1);
    m.bGenHtml = Int("manual", "boolGenHtml", 1);
    m.bZipHtml = Int("manual", "boolZipHtml", 1);
    m.bDirectUtf8 = Int("manual", "directUTF8", 1);
    m.bBurnDjvu = Int("manual", "bBurnDjvu", 1);
    m.bDirectUtf8 = 1; // the manual mode always starts with direct UTF-8 translation
}

void WriteManualSettings() {
    const ManualSettings& m = AppSettings().manual;
    Put("manual", "Workpath", m.szWorkPath);
    Put("manual", "Outputpath", m.szOutputPath);
    Put("manual", "boolHyph", m.bHyph);
    Put("manual", "boolIgnore", m.bIgnore);
    Put("manual", "boolTest", m.bTest);
    Put("manual", "boolGenHtml", m.bGenHtml);
    Put("manual", "boolZipHtml", m.bZipHtml);
    Put("manual", "directUTF8", m.bDirectUtf8);
    Put("manual", "bBurnDjvu", m.bBurnDjvu);
}

void ReadBurnSettings() {
    BurnSettings& b = AppSettings().burn;
    b.szDjvuPath = Text("burnocr", "djvupath");
    b.szOcrPath = Text("burnocr", "ocrpath");
}

void WriteBurnSettings() {
    const BurnSettings& b = AppSettings().burn;
    Put("burnocr", "djvupath", b.szDjvuPath);
    Put("burnocr", "ocrpath", b.szOcrPath);
}

void ReadExtractSettings() {
    ExtractSettings& e = AppSettings().extract;
    e.szOutputPath = Text("extract", "outputpath");
    e.bConvertHtml = NonZeroIsOne(Int("extract", "cvthtml", 0));
    e.bZipHtml = Int("extract", "boolZipHtml", 1);
}

void WriteExtractSettings() {
    const ExtractSettings& e = AppSettings().extract;
    Put("extract", "outputpath", e.szOutputPath);
    Put("extract", "cvthtml", e.bConvertHtml);
    Put("extract", "boolZipHtml", e.bZipHtml);
}

void ReadDumpSettings() {
    DumpSettings& d = AppSettings().dump;
    d.szProjPath = Text("dumppicture", "proj_path");
    d.szOutputFile = Text("dumppicture", "outputfile");
}

void WriteDumpSettings() {
    const DumpSettings& d = AppSettings().dump;
    Put("dumppicture", "proj_path", d.szProjPath);
    Put("dumppicture", "outputfile", d.szOutputFile);
}

void ReadDecoderSettings() {
    DecoderSettings& d = AppSettings().decoder;
    d.nOutFormat = InRangeOr(Int("decoder", "outformat", 0), 0, 7, 0);
    d.szPageRange.clear();
    d.nLayer = InRangeOr(Int("decoder", "layer", 0), 0, 3, 0);
    d.nDpi = Int("decoder", "dpi", -1);
    d.bHFlip = NonZeroIsOne(Int("decoder", "hflip", 0));
    d.bVFlip = NonZeroIsOne(Int("decoder", "vflip", 0));
    d.nRotate = InRangeOr(Int("decoder", "rotangle", 0), 0, 3, 0);
    d.bToGray = NonZeroIsOne(Int("decoder", "gray", 0));
    d.bToBitonal = NonZeroIsOne(Int("decoder", "bitonal", 0));
    if (d.bToGray) d.bToBitonal = 0;
    const int level = Int("decoder", "bitonallevel", -1);
    d.nBitonalLevel = level == -1 || (level >= 1 && level <= 255) ? level : -1;
    d.nResizeW = Int("decoder", "resizew", -1);
    if (d.nResizeW <= 0) d.nResizeW = -1;
    d.nResizeH = Int("decoder", "resizeh", 0);
    if (d.nResizeH <= 0) d.nResizeH = -1;
    d.szOutputPath = Text("decoder", "outputpath", 266);
    d.szDjvuPath = Text("decoder", "djvupath");
    d.nDiskLimit = Int("decoder", "disklimit", 1);
    if (d.nDiskLimit > 7) d.nDiskLimit = 1;
    d.bEmptyTiff = 0; // "Create missing pages" starts off on every opening
}

void WriteDecoderSettings() {
    const DecoderSettings& d = AppSettings().decoder;
    Put("decoder", "outformat", d.nOutFormat);
    Put("decoder", "layer", d.nLayer);
    Put("decoder", "dpi", d.nDpi);
    Put("decoder", "hflip", d.bHFlip);
    Put("decoder", "vflip", d.bVFlip);
    Put("decoder", "rotangle", d.nRotate);
    Put("decoder", "gray", d.bToGray);
    Put("decoder", "bitonal", d.bToBitonal);
    Put("decoder", "bitonallevel", d.nBitonalLevel);
    Put("decoder", "resizew", d.nResizeW);
    Put("decoder", "resizeh", d.nResizeH);
    Put("decoder", "outputpath", d.szOutputPath);
    Put("decoder", "djvupath", d.szDjvuPath);
    Put("decoder", "disklimit", d.nDiskLimit);
    Put("decoder", "emptytiff", d.bEmptyTiff);
}

} // namespace gui
