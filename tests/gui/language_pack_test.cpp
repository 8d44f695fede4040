// Language packs: scanning, the line rules of the loader, lookups, and the
// packs shipped with the program.
#include "gui/platform/dialog.h"
#include "gui/string_table.h"
#include "ids/strings.h"
#include "ids/test_dialogs.h"
#include "tests/gui/shell_fixture.h"
#include "tests/support/platform/dialog_driver.h"

#include <QDir>

#include <map>
#include <set>

namespace layer = ids::layer_test;

using namespace gui;

using LanguagePackTest = ShellTest;

namespace {

// Linear search of the scanned packs by the name given under [common]; returns nullptr when there
// is no such pack, which LoadPack answers with 0.
const LanguageFile* PackNamed(const std::string& name) {
    for (const LanguageFile& f : Lang().Languages())
        if (f.name == name) return &f;
    return nullptr;
}

} // namespace

TEST_F(LanguagePackTest, ScanListsNamedPacksOnly) {
    writePack("b.ini", "[common]\nname=Second\n");
    // Section and key are matched regardless of case, and blanks around "=" are trimmed.
    writePack("A.INI", "[Common]\nName = First\n");
    writePack("noname.ini", "[common]\nother=1\n");
    writePack("notes.txt", "[common]\nname=Text\n");
    writePack("long.ini", "[common]\nname=" + std::string(40, 'L') + "\n");
    // A folder whose name ends in ".ini" is not taken as a pack.
    std::filesystem::create_directory(dir.Path() / "Language" / "folder.ini");
    Lang().ScanLanguages();
    std::vector<std::string> names;
    for (const LanguageFile* f = Lang().FirstLanguage(); f; f = Lang().NextLanguage())
        names.push_back(f->name);
    // A pack with no name and a file that does not end in ".ini" are left out, and the
    // 40-character name is cut to its first 28 characters.
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Second", std::string(28, 'L')}));
}

TEST_F(LanguagePackTest, MissingFolderGivesNoPacks) {
    // With no Language folder at all, scanning finds nothing rather than failing.
    std::filesystem::remove_all(dir.Path() / "Language");
    Lang().ScanLanguages();
    EXPECT_EQ(Lang().FirstLanguage(), nullptr);
}

TEST_F(LanguagePackTest, LoaderFollowsTheLineRules) {
    writePack("odd.ini", "30099=before any section\n"
                         "[common]\n"
                         "name=Odd\n"
                         "30010=inside common is skipped\n"
                         "[wait_DLG\n"
                         "\t 30031 =  \"  four blanks  \"  \n"
                         "Titlebar=The title\n"
                         "0=zero id\n"
                         "-5=minus\n"
                         "30032 no equals sign\n"
                         "; 30033=comment\n"
                         "30034==starts with equals\n"
                         "30035=\"\n"
                         "30036=@ only a marker\n"
                         "30037=first\n"
                         "30037=second\n"
                         "[WAIT_DLG]\n"
                         "30038=in the second section of that name\n"
                         "[common_text]\r\n"
                         "25016=<&Back\r\n"
                         "25077=@at sign\r\n");
    Lang().ScanLanguages();
    ASSERT_EQ(Lang().LoadPack(PackNamed("Odd")), 1);
    const auto& sections = Lang().Sections();
    // The three sections are wait_DLG, WAIT_DLG and common_text; [common] is not stored, and the
    // line before any section is dropped.
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].name, "wait_DLG"); // no "]": the name runs to the end of the line
    std::vector<std::pair<int, std::string>> entries;
    for (const LangEntry& e : sections[0].entries) entries.emplace_back(e.id, e.text);
    // Ids 0 and -5, the line without "=", and the ";" comment are all dropped. Blanks and tabs
    // around key and value go, then one pair of quotes is stripped, and a lone quote stays.
    // "Titlebar" becomes id -1, text after the first "=" is kept whole, and a repeated id keeps
    // both entries.
    const std::vector<std::pair<int, std::string>> expected = {{30031, "  four blanks  "},
                                                               {-1, "The title"},
                                                               {30034, "=starts with equals"},
                                                               {30035, "\""},
                                                               {30036, "@ only a marker"},
                                                               {30037, "first"},
                                                               {30037, "second"}};
    EXPECT_EQ(entries, expected);

    // Section names are looked up regardless of case, and for a repeated id the earlier entry
    // wins.
    EXPECT_EQ(Lang().FindText(30037, "Wait_dlg"), "first");
    EXPECT_EQ(Lang().FindText(30038, "wait_DLG"), "@"); // only the first section of a name counts
    // "@" is what FindText gives for a miss; [common] entries are never found because the section
    // is not stored.
    EXPECT_EQ(Lang().FindText(30010, "common"), "@");
    // The "\r" of CRLF line ends is removed from the text.
    EXPECT_EQ(LangText(ids::text::kPrevButton), "<&Back");
    EXPECT_EQ(LangText(ids::text::kNoteCaption), "Note");   // "@..." counts as missing
    EXPECT_EQ(LangText(ids::text::kErrorCaption), "Error"); // not in the pack: built in
    EXPECT_EQ(LangText(24999), "???24999???");
}

TEST_F(LanguagePackTest, CommonSectionPlacedLastStillNamesThePack) {
    // [common] comes last here, and its name still counts, but 20711 inside it is dropped as
    // before, leaving only mainSDLG with one entry.
    writePack("last.ini", "[mainSDLG]\n20710=Decoder\n[common]\nname=Last\n20711=dropped\n");
    Lang().ScanLanguages();
    ASSERT_EQ(Lang().LoadPack(PackNamed("Last")), 1);
    ASSERT_EQ(Lang().Sections().size(), 1u);
    EXPECT_EQ(Lang().Sections()[0].entries.size(), 1u);
}

TEST_F(LanguagePackTest, LongLinesContinueAsTheNextLine) {
    // 998 bytes per read: the rest of a longer line is read as a line of its own.
    const std::string first = "30031=" + std::string(992, 'a');
    // "30031=" is 6 bytes and the a's are 992, so one read ends exactly before "30032=tail", which
    // is then parsed as its own entry.
    writePack("long.ini", "[common]\nname=Long\n[s]\n" + first + "30032=tail\n");
    Lang().ScanLanguages();
    ASSERT_EQ(Lang().LoadPack(PackNamed("Long")), 1);
    EXPECT_EQ(Lang().FindText(30031, "s"), std::string(992, 'a'));
    EXPECT_EQ(Lang().FindText(30032, "s"), "tail");
}

TEST_F(LanguagePackTest, UnreadablePackKeepsTheActiveOne) {
    writePack("good.ini", "[common]\nname=Good\n[common_text]\n25016=<Good\n");
    Lang().ScanLanguages();
    ASSERT_EQ(Lang().LoadPack(PackNamed("Good")), 1);
    LanguageFile gone{(dir.Path() / "Language" / "gone.ini").string(), "Gone"};
    // A pack file that cannot be read, like a null pack, gives 0 and leaves the loaded texts in
    // place.
    EXPECT_EQ(Lang().LoadPack(&gone), 0);
    EXPECT_EQ(Lang().LoadPack(nullptr), 0);
    EXPECT_EQ(LangText(ids::text::kPrevButton), "<Good");
}

TEST_F(LanguagePackTest, WithoutAPackTextsAreBuiltIn) {
    // With no pack loaded, LangText and LangText2 both fall back to the built-in texts.
    EXPECT_EQ(LangText(ids::text::kPrevButton), "<&Prev");
    EXPECT_EQ(LangText2(ids::text::kErrorCaption), "Error");
    EXPECT_EQ(LangText(ids::text::kCannotStartTool), "Can't start %s from directory\n\"%s\"");
}

TEST_F(LanguagePackTest, ApplySetsTitleAndNamedControlsInOrder) {
    writePack("p.ini",
              "[common]\nname=P\n[layer]\nTitle=Window\n100=first\n100=second\n4242=no such control\n");
    Lang().ScanLanguages();
    ASSERT_EQ(Lang().LoadPack(PackNamed("P")), 1);
    platform::Dialog d(layer::kTemplate);
    ASSERT_TRUE(d.createModeless(nullptr));
    d.setText(layer::kGo, "&Go");
    // The section is found regardless of case, and id 4242, which names no control, is passed
    // over.
    ApplyToDialog(d, "LAYER");
    EXPECT_EQ(d.title(), "Window");
    EXPECT_EQ(d.text(layer::kEdit), "second"); // both applied, the later stays
    EXPECT_EQ(d.text(layer::kGo), "&Go");      // not named: unchanged
    d.destroy();
}

// The packs we ship name only controls that exist, and name the same ones.
TEST_F(LanguagePackTest, ShippedPacksMatchEachOtherAndTheTemplates) {
    installShippedPack("English.ini");
    installShippedPack("Russian.ini");
    Lang().ScanLanguages();
    ASSERT_NE(PackNamed("English"), nullptr);
    ASSERT_NE(PackNamed("Русский"), nullptr);
    // For each pack, the ids present in each section.
    std::map<std::string, std::set<int>> ids[2];
    const char* names[2] = {"English", "Русский"};
    for (int i = 1; i >= 0; --i) { // English stays loaded
        ASSERT_EQ(Lang().LoadPack(PackNamed(names[i])), 1);
        for (const LangSection& s : Lang().Sections())
            for (const LangEntry& e : s.entries) ids[i][s.name].insert(e.id);
    }
    ids[0].erase("common_text"); // English messages are the built-in ones
    std::map<std::string, std::set<int>> dialogSections = ids[1];
    dialogSections.erase("common_text");
    // Apart from common_text, both packs must have the same sections with the same ids.
    EXPECT_EQ(ids[0], dialogSections);

    // Maps each section to the template it describes: numeric entries are opened by number, others
    // by name.
    const std::map<std::string, std::string> templates = {
        {"main_DLG", "1213"},      {"mainSDLG", "1224"},        {"wait_DLG", "1212"},
        {"configzip_DLG", "1211"}, {"djvused_DLG", "1215"},     {"error_DLG", "1216"},
        {"process_DLG", "1225"},   {"batchmodeSDLG", "1217"},   {"manualmodeSDLG", "1221"},
        {"burnocrSDLG", "1218"},   {"picturedumpSDLG", "1222"}, {"extractocrSDLG", "1220"},
        {"removeocrSDLG", "1223"}, {"decoderSDLG", "1219"},     {"decodeprocess_DLG", "1214"}};
    for (const auto& [section, ids] : dialogSections) {
        ASSERT_TRUE(templates.count(section)) << section;
        const std::string& t = templates.at(section);
        platform::Dialog d =
            t[0] >= '0' && t[0] <= '9' ? platform::Dialog(std::stoi(t)) : platform::Dialog(t);
        ASSERT_TRUE(d.createModeless(nullptr)) << t;
        // Id -1 stands for the window title; every other id must be a control of the template.
        for (int id : ids) EXPECT_TRUE(id == -1 || d.has(id)) << section << " " << id;
        // The English pack holds the built-in texts.
        for (int id : ids) {
            if (id == -1 || d.has(id)) {
                EXPECT_EQ(id == -1 ? d.title() : d.text(id), Lang().FindText(id, section))
                    << section << " " << id;
            }
        }
        d.destroy();
    }
    // Every dialog template has its section in both packs.
    std::set<std::string> covered;
    for (const auto& [section, t] : templates)
        if (dialogSections.count(section)) covered.insert(t);
    // Each .ui file is reduced to the number before its first "_" if that part is numeric, else to
    // its whole base name, and it must belong to a section that both packs have.
    for (const QString& name :
         QDir(QStringLiteral(LINTAVA_SOURCE_DIR "/resources/dialogs")).entryList({QStringLiteral("*.ui")})) {
        const QString base = name.chopped(3);
        const QString number = base.section(u'_', 0, 0);
        bool numbered = false;
        number.toInt(&numbered);
        EXPECT_TRUE(covered.count((numbered ? number : base).toStdString())) << name.toStdString();
    }
    // Every built-in text has its Russian one.
    ASSERT_EQ(Lang().LoadPack(PackNamed("Русский")), 1);
    for (int id : ids::text::kAll) {
        std::string builtIn;
        // Ids with no built-in text are skipped; each of the others needs a Russian common_text
        // entry, since "@" means it is missing.
        if (!LoadBuiltinString(id, builtIn)) continue;
        EXPECT_NE(Lang().FindText(id, "common_text"), "@") << id;
    }
}
