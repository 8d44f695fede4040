// The private-profile reader and writer, and the settings file's keys,
// defaults and read checks.
#include "gui/private_profile.h"
#include "tests/gui/shell_fixture.h"
#include "tools/parallel_runs.h"

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace gui;

using ProfileTest = ShellTest;

// Section and key lookups ignore case, values are trimmed, one pair of enclosing quotes is
// removed, comment and bare lines never match, the first duplicate wins, and only the first
// section of a given name is searched.
TEST_F(ProfileTest, ReadsWithTheWindowsRules) {
    writeSettings("top=ignored\r\n"
                  "[Common]\r\n"
                  "  Language = English (UK)  \r\n"
                  "quoted=\"  two blanks  \"\r\n"
                  "single='x'\r\n"
                  "; note=comment\r\n"
                  "bare\r\n"
                  "dup=first\r\n"
                  "dup=second\r\n"
                  "[common]\r\n"
                  "later=not seen\r\n");
    const std::string f = settingsFile();
    // Blanks around both key and value are dropped, so "  Language = English (UK)  " reads back as
    // English (UK).
    EXPECT_EQ(GetPrivateProfileString("COMMON", "language", "", 260, f), "English (UK)");
    // The quotes keep the blanks inside them and are removed themselves.
    EXPECT_EQ(GetPrivateProfileString("common", "quoted", "", 260, f), "  two blanks  ");
    EXPECT_EQ(GetPrivateProfileString("common", "single", "", 260, f), "x");
    // Looking up the comment line's text as a key finds nothing, so the default d comes back.
    EXPECT_EQ(GetPrivateProfileString("common", "; note", "d", 260, f), "d");
    EXPECT_EQ(GetPrivateProfileString("common", "dup", "", 260, f), "first");
    EXPECT_EQ(GetPrivateProfileString("common", "later", "none", 260, f), "none"); // first section only
    // Lines before the first header belong to no section and are never found.
    EXPECT_EQ(GetPrivateProfileString("common", "top", "none", 260, f), "none");
    // As with the Windows call, the size includes the terminator, so a size of 8 leaves 7 bytes of
    // value.
    EXPECT_EQ(GetPrivateProfileString("common", "language", "", 8, f), "English"); // 7 bytes fit
    EXPECT_EQ(GetPrivateProfileString("nosuch", "language", "dflt", 260, f), "dflt");
    // An absent file gives the default, here empty.
    EXPECT_EQ(GetPrivateProfileString("common", "language", "", 260, dir / "missing.ini"), "");
}

// With size 6, 5 bytes are allowed; two Ж take 4 and a third would need 6, so the cut falls after
// the second letter, not inside the third.
TEST_F(ProfileTest, CutsOverlongTextsAtACharacterBoundary) {
    writeSettings("[s]\nk=ЖЖЖЖ\n"); // two bytes each
    EXPECT_EQ(GetPrivateProfileString("s", "k", "", 6, settingsFile()),
              "ЖЖ"); // 5 bytes allowed: 2 whole letters
}

// Reads an optional sign and leading digits: 12abc gives 12, +7 gives 7 and text without digits
// gives 0, while an empty value or a missing key gives the default 99.
TEST_F(ProfileTest, IntegersTakeSignAndLeadingDigits) {
    writeSettings("[n]\na=42\nb=-3\nc=12abc\nd=abc\ne=\nf=+7\ng=4294967297\n");
    struct Case {
        const char* key;
        int expected;
    };
    const Case cases[] = {{"a", 42}, {"b", -3}, {"c", 12}, {"d", 0},
                          {"e", 99}, {"f", 7},  {"g", 1},  {"zz", 99}};
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileInt("n", c.key, 99, settingsFile()), c.expected) << c.key;
}

// A write replaces one value in place and keeps key spelling, comments, CRLF line ends and other
// sections; a new key goes at the end of its section, and a new section is added after a blank
// line at the file's end.
TEST_F(ProfileTest, WritingChangesOneKeyAndKeepsEverythingElse) {
    writeSettings("; my notes\r\n[Batch]\r\nProj_Path=old\r\nother=1\r\n\r\n[decoder]\r\ndpi=300\r\n");
    const std::string f = settingsFile();
    // Section and key match case-insensitively, so batch/proj_path finds Proj_Path under [Batch].
    ASSERT_TRUE(WritePrivateProfileString("batch", "proj_path", "/books/new", f));
    ASSERT_TRUE(WritePrivateProfileString("batch", "added", "yes", f));
    ASSERT_TRUE(WritePrivateProfileString("common", "language", "Русский", f));
    EXPECT_EQ(settings(), "; my notes\r\n[Batch]\r\nProj_Path=/books/new\r\nother=1\r\nadded=yes\r\n\r\n"
                          "[decoder]\r\ndpi=300\r\n\r\n[common]\r\nlanguage=Русский\r\n");
    // A value with a line break would inject lines into the file: refused.
    EXPECT_FALSE(WritePrivateProfileString("batch", "other", "1\n[common]\nlanguage=x", f));
    // The refused write leaves the old value 1.
    EXPECT_EQ(GetPrivateProfileString("batch", "other", "", 260, f), "1");
}

// With no existing file, the new one uses bare \n line ends.
TEST_F(ProfileTest, FirstWriteCreatesTheFile) {
    ASSERT_TRUE(WritePrivateProfileString("common", "enghelp", "1", settingsFile()));
    EXPECT_EQ(settings(), "[common]\nenghelp=1\n");
}

// The 5 MiB of comment padding goes over the size the reader accepts: reads give the default and
// the write fails without touching the file.
TEST_F(ProfileTest, OversizedFileIsNeitherReadNorReplaced) {
    std::string big = "[s]\nk=v\n" + std::string(5 * 1024 * 1024, ';');
    writeSettings(big);
    EXPECT_EQ(GetPrivateProfileString("s", "k", "d", 260, settingsFile()), "d");
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "new", settingsFile()));
    EXPECT_EQ(settings().size(), big.size());
}

TEST_F(ProfileTest, UnwritableFolderLeavesTheFileAsItWas) {
    // A folder that cannot take the new file: its name is taken by a plain file.
    testsupport::WriteFile(dir / "blocked", "not a folder");
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "new", dir / "blocked/Quillet.ini"));
    if (::geteuid() != 0) { // root writes into read-only folders
        writeSettings("[s]\nk=v\n");
        // 0555 removes write permission from the folder so no new file can be made in it; 0755
        // restores it below.
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);
        EXPECT_FALSE(WritePrivateProfileString("s", "k", "new", settingsFile()));
        ::chmod(dir.Path().c_str(), 0755);
        // The content is compared only after permissions are restored, so a failed check does not
        // leave the folder read-only for cleanup.
        EXPECT_EQ(settings(), "[s]\nk=v\n");
    }
}

// A failed write is silent, and the later read finds no file, so projectFolder falls back to its
// empty default.
TEST_F(ProfileTest, PagesGoOnWhenTheSettingsCannotBeWritten) {
    testsupport::WriteFile(dir / "blocked", "not a folder");
    // Puts the settings file beneath the plain file "blocked", where it can be neither created nor
    // read.
    OverrideProgramPaths({dir / "blocked/Quillet.ini", {}, {}});
    AppSettings().batch.projectFolder = "/project";
    WriteBatchSettings(); // ignored, nothing reported
    ReadBatchSettings();
    EXPECT_EQ(AppSettings().batch.projectFolder, "");
}

using SettingsTest = ShellTest;

// With no settings file, each group reads its defaults; dpi and resizeHeight default to -1.
TEST_F(SettingsTest, MissingFileGivesTheDefaults) {
    ReadHelpSetting();
    ReadBatchSettings();
    ReadDecoderSettings();
    ReadManualSettings();
    const Settings& s = AppSettings();
    EXPECT_EQ(s.common.englishHelp, 0);
    // The help file name follows englishHelp; the end of the next test shows that 1 switches it to
    // the -EN name.
    EXPECT_EQ(s.common.helpFile, "LINTAVA-RU.HLP");
    EXPECT_EQ(s.batch.testFirst, 1);
    EXPECT_EQ(s.batch.writeHtml, 1);
    EXPECT_EQ(s.batch.zipHtml, 1);
    EXPECT_EQ(s.batch.saveOcrLayer, 1);
    EXPECT_EQ(s.batch.textLevel, 2);
    EXPECT_EQ(s.decoder.dpi, -1);
    EXPECT_EQ(s.decoder.resizeHeight, -1);
    EXPECT_EQ(s.decoder.diskLimit, 1);
    EXPECT_EQ(s.manual.burnBook, 1);
}

// Each case writes a file, reads one group and compares one field, showing which stored values the
// read checks replace and which they keep.
TEST_F(SettingsTest, ReadChecksRepairStoredValues) {
    struct Case {
        const char* file;
        std::function<int()> value;
        int expected;
    };
    auto& s = AppSettings();
    const Case cases[] = {
        {"[batch]\nocr_type=7\n",
         [&] {
             // ocr_type 7 is out of range and gives the default 2, while 3 is kept.
             ReadBatchSettings();
             return s.batch.textLevel;
         },
         2},
        {"[batch]\nocr_type=3\n",
         [&] {
             ReadBatchSettings();
             return s.batch.textLevel;
         },
         3},
        {"[decoder]\ngray=1\nbitonal=1\n",
         [&] {
             // gray and bitonal both set: gray wins and bitonal is cleared to 0.
             ReadDecoderSettings();
             return s.decoder.toBitonal;
         },
         0},
        {"[decoder]\ngray=5\n",
         [&] {
             // gray 5 reads as 1.
             ReadDecoderSettings();
             return s.decoder.toGray;
         },
         1},
        {"[decoder]\nbitonal=1\n",
         [&] {
             // bitonal alone stays 1.
             ReadDecoderSettings();
             return s.decoder.toBitonal;
         },
         1},
        {"[decoder]\nbitonallevel=0\n",
         [&] {
             // bitonallevel 0 and 300 become -1; -1 and 255 are kept.
             ReadDecoderSettings();
             return s.decoder.bitonalLevel;
         },
         -1},
        {"[decoder]\nbitonallevel=300\n",
         [&] {
             ReadDecoderSettings();
             return s.decoder.bitonalLevel;
         },
         -1},
        {"[decoder]\nbitonallevel=-1\n",
         [&] {
             ReadDecoderSettings();
             return s.decoder.bitonalLevel;
         },
         -1},
        {"[decoder]\nbitonallevel=255\n",
         [&] {
             ReadDecoderSettings();
             return s.decoder.bitonalLevel;
         },
         255},
        {"[decoder]\ndisklimit=9\n",
         [&] {
             // disklimit 9 falls back to 1, yet -3 is kept.
             ReadDecoderSettings();
             return s.decoder.diskLimit;
         },
         1},
        {"[decoder]\ndisklimit=-3\n",
         [&] {
             ReadDecoderSettings();
             return s.decoder.diskLimit;
         },
         -3},
        {"[decoder]\nresizew=0\n",
         [&] {
             // resizew 0 becomes -1; 640 is kept.
             ReadDecoderSettings();
             return s.decoder.resizeWidth;
         },
         -1},
        {"[decoder]\nresizew=640\n",
         [&] {
             ReadDecoderSettings();
             return s.decoder.resizeWidth;
         },
         640},
        {"[decoder]\noutformat=8\nlayer=4\nrotangle=-1\n",
         [&] {
             // Out-of-range outformat, layer and rotangle are replaced, and the three read back
             // summing to 0.
             ReadDecoderSettings();
             return s.decoder.format + s.decoder.layer + s.decoder.rotate;
         },
         0},
        {"[decoder]\nemptytiff=1\n",
         [&] {
             // emptytiff 1 reads as 0.
             ReadDecoderSettings();
             return s.decoder.emptyTiff;
         },
         0},
        {"[common]\nenghelp=1x\n",
         [&] {
             // enghelp uses the leading digits: 1x gives 1, 0 gives 0, and yes has none, so it
             // gives 0.
             ReadHelpSetting();
             return s.common.englishHelp;
         },
         1},
        {"[common]\nenghelp=0\n",
         [&] {
             ReadHelpSetting();
             return s.common.englishHelp;
         },
         0},
        {"[common]\nenghelp=yes\n",
         [&] {
             ReadHelpSetting();
             return s.common.englishHelp;
         },
         0},
        {"[extract]\ncvthtml=4\n",
         [&] {
             // cvthtml 4 reads as 1.
             ReadExtractSettings();
             return s.extract.convertHtml;
         },
         1},
        {"[manual]\ndirectUTF8=0\n",
         [&] {
             // directUTF8 0 under [manual] reads as 1.
             ReadManualSettings();
             return s.manual.directUtf8;
         },
         1},
    };
    for (const Case& c : cases) {
        // writeSettings replaces the whole file for each case, so no case sees keys left by an
        // earlier one.
        writeSettings(c.file);
        EXPECT_EQ(c.value(), c.expected) << c.file;
    }
    // With englishHelp at 1 the help file name switches to the English one.
    writeSettings("[common]\nenghelp=1x\n");
    ReadHelpSetting();
    EXPECT_EQ(s.common.helpFile, "LINTAVA-EN.HLP");
}

namespace {

// The names every key has in the file, spelt here on their own: a key the table
// misspells is written under a name this list does not hold.
const std::set<std::string> kFileKeys = {
    "common/language",    "common/enghelp",        "common/wzip_path",       "common/wzip_ext",
    "batch/proj_path",    "batch/outputpath",      "batch/djvupath",         "batch/decoderprj",
    "batch/burnDjvu",     "batch/boolHyph",        "batch/boolIgnore",       "batch/boolTest",
    "batch/boolGenHtml",  "batch/boolZipHtml",     "batch/directUTF8",       "batch/saveOcrLayer",
    "batch/ocr_type",     "manual/Workpath",       "manual/Outputpath",      "manual/boolHyph",
    "manual/boolIgnore",  "manual/boolTest",       "manual/boolGenHtml",     "manual/boolZipHtml",
    "manual/directUTF8",  "manual/bBurnDjvu",      "burnocr/djvupath",       "burnocr/ocrpath",
    "extract/outputpath", "extract/cvthtml",       "extract/boolZipHtml",    "extract/hocr",
    "extract/alto",       "dumppicture/proj_path", "dumppicture/outputfile", "decoder/outformat",
    "decoder/layer",      "decoder/dpi",           "decoder/hflip",          "decoder/vflip",
    "decoder/rotangle",   "decoder/gray",          "decoder/bitonal",        "decoder/bitonallevel",
    "decoder/resizew",    "decoder/resizeh",       "decoder/outputpath",     "decoder/djvupath",
    "decoder/disklimit",  "decoder/emptytiff",     "common/paralleljobs",
};

// "section/key" of every key=value line of a settings file.
std::set<std::string> KeysOf(const std::string& file) {
    std::set<std::string> keys;
    std::istringstream lines(file);
    std::string line, section;
    while (std::getline(lines, line)) {
        // Drops a trailing \r so a file written with CRLF gives the same keys.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A line is a header only when it starts with [ and ends with ]; key lines before any
        // header get an empty section, as "/key".
        if (line.starts_with('[') && line.ends_with(']'))
            section = line.substr(1, line.size() - 2);
        else if (const auto eq = line.find('='); eq != std::string::npos)
            keys.insert(section + "/" + line.substr(0, eq));
    }
    return keys;
}

// What a read gives back for `v` once it was written.
int ReadBack(const SettingKey& k, int v) {
    // Applies the key's written transform and then its read check, mirroring a write followed by a
    // read; a key without one of them skips that step.
    if (k.written) v = k.written(v);
    return k.check ? k.check(v) : v;
}

} // namespace

// Sets every key to a non-default value, writes all groups, checks that the file holds exactly the
// names in kFileKeys, then resets, reads everything back and compares each field with what
// ReadBack predicts.
TEST_F(SettingsTest, EveryKeyRoundTripsUnderItsFileName) {
    Settings& s = AppSettings();
    s = Settings();
    // A value other than the default for every key, one that its read check and
    // its written form keep where there is one.
    for (const SettingKey& k : SettingKeys()) {
        if (k.kind == SettingKey::Kind::kText) {
            // The value names its own section and key, so two text keys swapped in the table would
            // read back each other's text.
            k.textField(s) = std::string(k.section) + "/" + k.key + " value";
            continue;
        }
        // Used only when no candidate below both differs from the default and comes back
        // unchanged.
        int value = k.defaultValue + 1;
        // Takes the first candidate that differs from the default and that a write then read
        // keeps; a key defaulting to 1 skips 1 and tries 2.
        for (int candidate : {1, 2, 3, 5, 640, -7})
            if (candidate != k.defaultValue && ReadBack(k, candidate) == candidate) {
                value = candidate;
                break;
            }
        k.intField(s) = value;
    }
    s.decoder.toGray = 0; // gray would clear bitonal on reading; bitonal carries the 1
    // A copy of the values written, since s is reset before the reads.
    const Settings written = s;

    const std::pair<void (*)(), void (*)()> groups[] = {
        {ReadLanguageSetting, WriteLanguageSetting},   {ReadHelpSetting, WriteHelpSetting},
        {ReadArchiverSettings, WriteArchiverSettings}, {ReadParallelSetting, WriteParallelSetting},
        {ReadBatchSettings, WriteBatchSettings},       {ReadManualSettings, WriteManualSettings},
        {ReadBurnSettings, WriteBurnSettings},         {ReadExtractSettings, WriteExtractSettings},
        {ReadDumpSettings, WriteDumpSettings},         {ReadDecoderSettings, WriteDecoderSettings},
    };
    // All writes run before any read, so the file holds every group when the names are checked.
    for (const auto& group : groups) group.second();
    const std::set<std::string> fileKeys = KeysOf(settings());
    // Checked both ways: a name in the file that kFileKeys lacks, and a name in kFileKeys that is
    // absent from the file, each fail.
    for (const std::string& key : fileKeys)
        EXPECT_TRUE(kFileKeys.count(key)) << "written under a wrong name: " << key;
    for (const std::string& key : kFileKeys) EXPECT_TRUE(fileKeys.count(key)) << "not written: " << key;

    // Back to defaults, so every value compared below must have come from the file.
    s = Settings();
    for (const auto& group : groups) group.first();
    Settings expected = written;
    for (const SettingKey& k : SettingKeys()) {
        const std::string name = std::string(k.section) + "/" + k.key;
        if (k.kind == SettingKey::Kind::kText) {
            EXPECT_EQ(k.textField(s), k.textField(expected)) << name;
        } else {
            // Integer fields are compared with what a write and read make of the written value,
            // not with the raw value.
            EXPECT_EQ(k.intField(s), ReadBack(k, k.intField(expected))) << name;
        }
    }
}

// "Parallel jobs" stands for the usable cores until the person picks another
// number; a stored value out of range is brought back into it.
TEST_F(SettingsTest, ParallelJobsFollowTheCoresUntilChosen) {
    // The expected default: the usable cores, capped at kMaxParallelJobs.
    const int cores = static_cast<int>(std::min<std::size_t>(tools::UsableCores(), kMaxParallelJobs));
    struct Case {
        const char* file;
        int stored, jobs;
    };
    // A stored 0 means follow the cores; negative or non-numeric values read as 0, and 100000 is
    // clamped to the cap.
    const Case cases[] = {
        {"", 0, cores},
        {"[common]\nparalleljobs=1\n", 1, 1},
        {"[common]\nparalleljobs=3\n", 3, 3},
        {"[common]\nparalleljobs=-4\n", 0, cores},
        {"[common]\nparalleljobs=100000\n", kMaxParallelJobs, kMaxParallelJobs},
        {"[common]\nparalleljobs=x\n", 0, cores},
    };
    for (const Case& c : cases) {
        writeSettings(c.file);
        ReadParallelSetting();
        EXPECT_EQ(AppSettings().common.parallelJobs, c.stored) << c.file;
        EXPECT_EQ(ParallelJobs(), c.jobs) << c.file;
    }

    // Keeping the cores' number leaves the setting to follow the machine; any
    // other number is kept, and so is the cores' number once another was chosen.
    writeSettings("");
    ReadParallelSetting();
    // Picking the cores' number while following the machine keeps the stored 0; cores + 1 is
    // stored; the cores' number picked after that is stored as well.
    SetParallelJobs(cores);
    EXPECT_EQ(AppSettings().common.parallelJobs, 0);
    SetParallelJobs(cores + 1);
    EXPECT_EQ(AppSettings().common.parallelJobs, cores + 1);
    SetParallelJobs(cores);
    EXPECT_EQ(AppSettings().common.parallelJobs, cores);
    // Asking for 0 jobs gives 1, not the cores' number.
    SetParallelJobs(0);
    EXPECT_EQ(ParallelJobs(), 1);
}

TEST_F(SettingsTest, LanguageNameIsCutToItsBuffer) {
    writeSettings("[common]\nlanguage=" + std::string(60, 'x') + "\n");
    ReadLanguageSetting();
    // A 60-character language name reads back as its first 39 characters.
    EXPECT_EQ(AppSettings().common.language, std::string(39, 'x'));
}

// textLevel 3 is written as ocr_type=2 and reads back as 2; the manual work path is written under
// the key Workpath and reads back unchanged.
TEST_F(SettingsTest, WritingKeepsNamesAndForgetsCharGranularity) {
    auto& s = AppSettings();
    s.batch.textLevel = 3;
    s.manual.workPath = "/project";
    WriteBatchSettings();
    WriteManualSettings();
    s = Settings();
    ReadBatchSettings();
    ReadManualSettings();
    EXPECT_EQ(s.batch.textLevel, 2);
    EXPECT_EQ(s.manual.workPath, "/project");
    EXPECT_NE(settings().find("Workpath=/project"), std::string::npos);
    EXPECT_NE(settings().find("ocr_type=2"), std::string::npos);
}

TEST_F(SettingsTest, SettingsFileLivesInTheUserConfigFolder) {
    // The variable is saved here and restored at the end; EXPECT failures do not return, so the
    // restore always runs.
    const char* saved = std::getenv("XDG_CONFIG_HOME");
    const std::string savedValue = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    // Empty overrides let SettingsFilePath be derived from XDG_CONFIG_HOME.
    gui::OverrideProgramPaths({});
    const std::string path = SettingsFilePath();
    EXPECT_EQ(path, dir / "config/lintava/Quillet.ini");
    // rfind with position 0 gives 0 only when the path starts with the program folder, which the
    // check rules out.
    EXPECT_NE(path.rfind(GetModuleDir(), 0), 0u) << "never beside the program";
    AppSettings().common.language = "Russian";
    WriteLanguageSetting();
    EXPECT_NE(testsupport::ReadFile(path).find("language=Russian"), std::string::npos);
    if (saved)
        ::setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

// CarryOverSettings copies the old file to the new path only when the old exists and the new does
// not, returns whether it copied, and leaves the old file in place.
TEST_F(SettingsTest, AnOldSettingsFileIsCarriedOverOnceAndLeftInPlace) {
    const std::string oldFile = dir / "program/Quillet.ini";
    const std::string newFile = dir / "config/lintava/Quillet.ini";
    std::filesystem::create_directories(dir / "program");
    testsupport::WriteFile(oldFile, "[common]\nlanguage=Russian\n");

    // A missing source returns false and creates nothing.
    EXPECT_FALSE(CarryOverSettings(dir / "program/none.ini", newFile)) << "nothing to carry over";
    EXPECT_FALSE(std::filesystem::exists(newFile));

    EXPECT_TRUE(CarryOverSettings(oldFile, newFile));
    EXPECT_EQ(testsupport::ReadFile(newFile), "[common]\nlanguage=Russian\n");
    EXPECT_EQ(testsupport::ReadFile(oldFile), "[common]\nlanguage=Russian\n");

    // Once the new file exists it is the one that counts, even when the old one changes.
    testsupport::WriteFile(newFile, "[common]\nlanguage=English\n");
    testsupport::WriteFile(oldFile, "[common]\nlanguage=Deutsch\n");
    // The new file already exists, so the call returns false and its English value stays despite
    // the changed old file.
    EXPECT_FALSE(CarryOverSettings(oldFile, newFile));
    EXPECT_EQ(testsupport::ReadFile(newFile), "[common]\nlanguage=English\n");
}
