/*
 * Drives every setting from one table. Each kKeys entry names its group, INI section and key,
 * kind, default and optional read and write filters, and reaches its field in the process-wide
 * Settings through a function pointer. ReadSettingGroup and WriteSettingGroup walk the table for
 * one group and move values key by key through the profile functions, so every read reopens the
 * settings file and every write rewrites it. The per-group Read and Write functions only name
 * their group, and reading then applies the rules that join keys.
 */
#include "gui/settings.h"

#include "gui/private_profile.h"
#include "gui/program_paths.h"

#include "tools/parallel_runs.h"

#include <algorithm>

namespace gui {

namespace {

using Kind = SettingKey::Kind;
using G = SettingGroup;

// Text keys keep at most 259 bytes, since one byte is held back for the terminator.
constexpr std::size_t kTextBuffer = 260;

// Group points at a Settings member and Field at a member inside it, so each instantiation is a
// plain function that fits SettingKey's pointers; IntAt<&S::decoder, &D::dpi>(s) returns
// s.decoder.dpi.
template <auto Group, auto Field> int& IntAt(Settings& s) {
    return (s.*Group).*Field;
}
template <auto Group, auto Field> std::string& TextAt(Settings& s) {
    return (s.*Group).*Field;
}

// Read checks.
int NonZeroIsOne(int v) {
    // Any non-zero value, -3 included, reads as 1.
    return v != 0 ? 1 : 0;
}
template <int Low, int High, int Fallback> int InRangeOr(int v) {
    // For example, an ocr_type of 5 is outside 1..3 and reads as 2.
    return v < Low || v > High ? Fallback : v;
}
int PositiveOrMinusOne(int v) {
    // Zero and negative sizes become -1.
    return v <= 0 ? -1 : v;
}
int BitonalLevel(int v) {
    // -1 or 1..255 is kept, while 0 or 300 becomes -1.
    return v == -1 || (v >= 1 && v <= 255) ? v : -1;
}
int DiskLimit(int v) {
    // Only values above 7 are reset, to 1; negatives pass through unchanged.
    return v > 7 ? 1 : v;
}
template <int Value> int Always(int) {
    // The stored value is ignored, so what WriteKey saves never reaches the next read.
    return Value;
}
int ParallelJobsRead(int v) {
    // A negative value reads as 0, which follows the cores, and 300 reads as 256.
    return std::clamp(v, 0, kMaxParallelJobs);
}
// "Char" granularity is not remembered.
int OcrTypeWritten(int v) {
    // A textLevel of 3 is saved as 2, so the next read gives 2.
    return v == 3 ? 2 : v;
}

SettingKey Text(G group, const char* section, const char* key, std::string& (*field)(Settings&),
                std::size_t size = kTextBuffer) {
    // The braces follow SettingKey's field order: group, section, key, kind, defaultValue,
    // textSize, check, written, intField, textField.
    return {group, section, key, Kind::kText, 0, size, nullptr, nullptr, nullptr, field};
}
SettingKey Int(G group, const char* section, const char* key, int& (*field)(Settings&), int fallback,
               int (*check)(int) = nullptr, int (*written)(int) = nullptr) {
    return {group, section, key, Kind::kInt, fallback, 0, check, written, field, nullptr};
}
SettingKey Flag(G group, const char* section, const char* key, int& (*field)(Settings&)) {
    // The int field is read as text but written as a number by WriteKey, so 1 saves "1" and reads
    // back as 1.
    return {group, section, key, Kind::kFlagText, 0, kTextBuffer, nullptr, nullptr, field, nullptr};
}

using S = Settings;
using B = BatchSettings;
using M = ManualSettings;
using D = DecoderSettings;

// Within a group this is the write order. Repeated key names such as boolHyph are kept apart by
// their sections. The language text allows 39 bytes and the decoder output path 265.
const std::vector<SettingKey> kKeys = {
    Text(G::kLanguage, "common", "language", &TextAt<&S::common, &CommonSettings::language>, 40),
    Flag(G::kHelp, "common", "enghelp", &IntAt<&S::common, &CommonSettings::englishHelp>),
    Text(G::kArchiver, "common", "wzip_path", &TextAt<&S::common, &CommonSettings::archiverPath>),
    Text(G::kArchiver, "common", "wzip_ext", &TextAt<&S::common, &CommonSettings::archiverExtension>),
    Int(G::kParallel, "common", "paralleljobs", &IntAt<&S::common, &CommonSettings::parallelJobs>, 0,
        ParallelJobsRead),

    Text(G::kBatch, "batch", "proj_path", &TextAt<&S::batch, &B::projectFolder>),
    Text(G::kBatch, "batch", "outputpath", &TextAt<&S::batch, &B::outputPath>),
    Text(G::kBatch, "batch", "djvupath", &TextAt<&S::batch, &B::djvuPath>),
    Text(G::kBatch, "batch", "decoderprj", &TextAt<&S::batch, &B::decoderProject>),
    Int(G::kBatch, "batch", "burnDjvu", &IntAt<&S::batch, &B::burnBook>, 0),
    Int(G::kBatch, "batch", "boolHyph", &IntAt<&S::batch, &B::joinHyphens>, 0),
    Int(G::kBatch, "batch", "boolIgnore", &IntAt<&S::batch, &B::ignoreUnrecognized>, 0),
    Int(G::kBatch, "batch", "boolTest", &IntAt<&S::batch, &B::testFirst>, 1),
    Int(G::kBatch, "batch", "boolGenHtml", &IntAt<&S::batch, &B::writeHtml>, 1),
    Int(G::kBatch, "batch", "boolZipHtml", &IntAt<&S::batch, &B::zipHtml>, 1),
    Int(G::kBatch, "batch", "directUTF8", &IntAt<&S::batch, &B::directUtf8>, 0),
    Int(G::kBatch, "batch", "saveOcrLayer", &IntAt<&S::batch, &B::saveOcrLayer>, 1),
    Int(G::kBatch, "batch", "ocr_type", &IntAt<&S::batch, &B::textLevel>, 2, InRangeOr<1, 3, 2>,
        OcrTypeWritten),

    Text(G::kManual, "manual", "Workpath", &TextAt<&S::manual, &M::workPath>),
    Text(G::kManual, "manual", "Outputpath", &TextAt<&S::manual, &M::outputPath>),
    Int(G::kManual, "manual", "boolHyph", &IntAt<&S::manual, &M::joinHyphens>, 0),
    Int(G::kManual, "manual", "boolIgnore", &IntAt<&S::manual, &M::ignoreUnrecognized>, 0),
    Int(G::kManual, "manual", "boolTest", &IntAt<&S::manual, &M::testFirst>, 1),
    Int(G::kManual, "manual", "boolGenHtml", &IntAt<&S::manual, &M::writeHtml>, 1),
    Int(G::kManual, "manual", "boolZipHtml", &IntAt<&S::manual, &M::zipHtml>, 1),
    // The manual mode always starts with direct UTF-8 translation.
    Int(G::kManual, "manual", "directUTF8", &IntAt<&S::manual, &M::directUtf8>, 1, Always<1>),
    Int(G::kManual, "manual", "bBurnDjvu", &IntAt<&S::manual, &M::burnBook>, 1),

    Text(G::kBurn, "burnocr", "djvupath", &TextAt<&S::burn, &BurnSettings::djvuPath>),
    Text(G::kBurn, "burnocr", "ocrpath", &TextAt<&S::burn, &BurnSettings::ocrPath>),

    Text(G::kExtract, "extract", "outputpath", &TextAt<&S::extract, &ExtractSettings::outputPath>),
    Int(G::kExtract, "extract", "cvthtml", &IntAt<&S::extract, &ExtractSettings::convertHtml>, 0,
        NonZeroIsOne),
    Int(G::kExtract, "extract", "boolZipHtml", &IntAt<&S::extract, &ExtractSettings::zipHtml>, 1),
    Int(G::kExtract, "extract", "hocr", &IntAt<&S::extract, &ExtractSettings::writeHocr>, 0, NonZeroIsOne),
    Int(G::kExtract, "extract", "alto", &IntAt<&S::extract, &ExtractSettings::writeAlto>, 0, NonZeroIsOne),

    Text(G::kDump, "dumppicture", "proj_path", &TextAt<&S::dump, &DumpSettings::projectFolder>),
    Text(G::kDump, "dumppicture", "outputfile", &TextAt<&S::dump, &DumpSettings::outputFile>),

    Int(G::kDecoder, "decoder", "outformat", &IntAt<&S::decoder, &D::format>, 0, InRangeOr<0, 7, 0>),
    Int(G::kDecoder, "decoder", "layer", &IntAt<&S::decoder, &D::layer>, 0, InRangeOr<0, 3, 0>),
    Int(G::kDecoder, "decoder", "dpi", &IntAt<&S::decoder, &D::dpi>, -1),
    Int(G::kDecoder, "decoder", "hflip", &IntAt<&S::decoder, &D::hFlip>, 0, NonZeroIsOne),
    Int(G::kDecoder, "decoder", "vflip", &IntAt<&S::decoder, &D::vFlip>, 0, NonZeroIsOne),
    Int(G::kDecoder, "decoder", "rotangle", &IntAt<&S::decoder, &D::rotate>, 0, InRangeOr<0, 3, 0>),
    Int(G::kDecoder, "decoder", "gray", &IntAt<&S::decoder, &D::toGray>, 0, NonZeroIsOne),
    Int(G::kDecoder, "decoder", "bitonal", &IntAt<&S::decoder, &D::toBitonal>, 0, NonZeroIsOne),
    Int(G::kDecoder, "decoder", "bitonallevel", &IntAt<&S::decoder, &D::bitonalLevel>, -1, BitonalLevel),
    Int(G::kDecoder, "decoder", "resizew", &IntAt<&S::decoder, &D::resizeWidth>, -1, PositiveOrMinusOne),
    Int(G::kDecoder, "decoder", "resizeh", &IntAt<&S::decoder, &D::resizeHeight>, -1, PositiveOrMinusOne),
    Text(G::kDecoder, "decoder", "outputpath", &TextAt<&S::decoder, &D::outputPath>, 266),
    Text(G::kDecoder, "decoder", "djvupath", &TextAt<&S::decoder, &D::djvuPath>),
    Int(G::kDecoder, "decoder", "disklimit", &IntAt<&S::decoder, &D::diskLimit>, 1, DiskLimit),
    // "Create missing pages" starts off on every opening.
    Int(G::kDecoder, "decoder", "emptytiff", &IntAt<&S::decoder, &D::emptyTiff>, 0, Always<0>),
};

void ReadKey(const SettingKey& k, Settings& s) {
    const std::string file = SettingsFilePath();
    switch (k.kind) {
    case Kind::kText:
        // A missing text key reads as empty, which replaces the field's default too.
        k.textField(s) = GetPrivateProfileString(k.section, k.key, "", k.textSize, file);
        break;
    case Kind::kFlagText:
        // Only a leading "1" counts: "1" and "1x" give 1, while "01", "true" and a missing key
        // give 0.
        k.intField(s) =
            GetPrivateProfileString(k.section, k.key, "", k.textSize, file).starts_with('1') ? 1 : 0;
        break;
    case Kind::kInt: {
        const int v = GetPrivateProfileInt(k.section, k.key, k.defaultValue, file);
        // The check also runs on the default that a missing key returns.
        k.intField(s) = k.check ? k.check(v) : v;
        break;
    }
    }
}

void WriteKey(const SettingKey& k, Settings& s) {
    std::string value;
    if (k.kind == Kind::kText) {
        value = k.textField(s);
    } else {
        // kFlagText takes this branch too, with no written filter.
        const int v = k.intField(s);
        value = std::to_string(k.written ? k.written(v) : v);
    }
    // The folder is made before every write so that a first save on a fresh account can create the
    // file.
    PrepareSettingsFolder();
    WritePrivateProfileString(k.section, k.key, value, SettingsFilePath());
}

} // namespace

Settings& AppSettings() {
    // Built with the structs' defaults on first use and shared by every group.
    static Settings settings;
    return settings;
}

const std::vector<SettingKey>& SettingKeys() {
    return kKeys;
}

void ReadSettingGroup(SettingGroup group) {
    Settings& s = AppSettings();
    for (const SettingKey& k : kKeys)
        if (k.group == group) ReadKey(k, s);
    // helpFile is derived here and has no key of its own.
    if (group == G::kHelp) s.common.helpFile = s.common.englishHelp ? "LINTAVA-EN.HLP" : "LINTAVA-RU.HLP";
    if (group == G::kDecoder) {
        s.decoder.pageRange.clear();
        // When the file sets both gray and bitonal, gray wins and bitonal is cleared.
        if (s.decoder.toGray) s.decoder.toBitonal = 0;
    }
}

void WriteSettingGroup(SettingGroup group) {
    // Each key is a separate read-modify-replace of the file, so writing the decoder group
    // rewrites it 15 times.
    for (const SettingKey& k : kKeys)
        if (k.group == group) WriteKey(k, AppSettings());
}

void ReadLanguageSetting() {
    ReadSettingGroup(G::kLanguage);
}
void WriteLanguageSetting() {
    WriteSettingGroup(G::kLanguage);
}
void ReadHelpSetting() {
    ReadSettingGroup(G::kHelp);
}
void WriteHelpSetting() {
    WriteSettingGroup(G::kHelp);
}
bool HelpSettingSaved() {
    // The fallback comes back only when the key is missing, so any stored value, an empty one
    // included, counts as saved.
    return GetPrivateProfileString("common", "enghelp", "\x01", 4, SettingsFilePath()) != "\x01";
}
void ReadArchiverSettings() {
    ReadSettingGroup(G::kArchiver);
}
void WriteArchiverSettings() {
    WriteSettingGroup(G::kArchiver);
}
void ReadParallelSetting() {
    ReadSettingGroup(G::kParallel);
}
void WriteParallelSetting() {
    WriteSettingGroup(G::kParallel);
}
int ParallelJobs() {
    const int stored = AppSettings().common.parallelJobs;
    // With 0 stored and 8 usable cores, this gives 8.
    if (stored > 0) return std::min(stored, kMaxParallelJobs);
    return static_cast<int>(std::min<std::size_t>(tools::UsableCores(), kMaxParallelJobs));
}
void SetParallelJobs(int jobs) {
    int& stored = AppSettings().common.parallelJobs;
    jobs = std::clamp(jobs, 1, kMaxParallelJobs);
    // With 0 stored and 8 cores, SetParallelJobs(8) keeps 0 so the setting goes on following the
    // machine, while 4 stores 4. Once the setting is non-zero, the core count is stored as a plain
    // number. The file changes only through WriteParallelSetting.
    if (stored == 0 && jobs == ParallelJobs()) return;
    stored = jobs;
}
void ReadBatchSettings() {
    ReadSettingGroup(G::kBatch);
}
void WriteBatchSettings() {
    WriteSettingGroup(G::kBatch);
}
void ReadManualSettings() {
    ReadSettingGroup(G::kManual);
}
void WriteManualSettings() {
    WriteSettingGroup(G::kManual);
}
void ReadBurnSettings() {
    ReadSettingGroup(G::kBurn);
}
void WriteBurnSettings() {
    WriteSettingGroup(G::kBurn);
}
void ReadExtractSettings() {
    ReadSettingGroup(G::kExtract);
}
void WriteExtractSettings() {
    WriteSettingGroup(G::kExtract);
}
void ReadDumpSettings() {
    ReadSettingGroup(G::kDump);
}
void WriteDumpSettings() {
    WriteSettingGroup(G::kDump);
}
void ReadDecoderSettings() {
    ReadSettingGroup(G::kDecoder);
}
void WriteDecoderSettings() {
    WriteSettingGroup(G::kDecoder);
}

} // namespace gui
