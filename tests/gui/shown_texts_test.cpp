// Every text a person sees, in the built-in texts and in both shipped packs:
// no Windows words, and keyboard mnemonics that lead to one control each.
#include "gui/platform/dialog.h"
#include "gui/string_table.h"
#include "ids/strings.h"
#include "tests/gui/shell_fixture.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

#include <map>
#include <set>
#include <vector>

using namespace gui;

namespace {

using ShownTextsTest = ShellTest;

// Dialog sections of the packs and their templates; pages share the frame.
struct DialogSection {
    const char* section;
    const char* templateName;
    bool page;
};
const DialogSection kDialogs[] = {
    {"main_DLG", "1213", false},      {"mainSDLG", "1224", true},       {"batchmodeSDLG", "1217", true},
    {"manualmodeSDLG", "1221", true}, {"decoderSDLG", "1219", true},    {"burnocrSDLG", "1218", true},
    {"extractocrSDLG", "1220", true}, {"removeocrSDLG", "1223", true},  {"picturedumpSDLG", "1222", true},
    {"wait_DLG", "1212", false},      {"process_DLG", "1225", false},   {"djvused_DLG", "1215", false},
    {"error_DLG", "1216", false},     {"configzip_DLG", "1211", false}, {"decodeprocess_DLG", "1214", false},
};

platform::Dialog Open(const std::string& name) {
    return name[0] >= '0' && name[0] <= '9' ? platform::Dialog(std::stoi(name)) : platform::Dialog(name);
}

// The shown texts of a dialog as it stands: its title and every control's text.
std::vector<std::string> TextsOf(const platform::Dialog& d) {
    std::vector<std::string> texts = {d.title()};
    for (QWidget* w : d.widget()->findChildren<QWidget*>()) {
        if (auto* b = qobject_cast<QAbstractButton*>(w)) texts.push_back(b->text().toStdString());
        if (auto* l = qobject_cast<QLabel*>(w)) texts.push_back(l->text().toStdString());
        if (auto* g = qobject_cast<QGroupBox*>(w)) texts.push_back(g->title().toStdString());
    }
    return texts;
}

// The mnemonic letters of the controls a person can reach, lower-cased, with
// the text each comes from.
void CollectMnemonics(const platform::Dialog& d, std::multimap<QChar, std::string>& keys) {
    for (QWidget* w : d.widget()->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(d.widget())) continue;
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            text = b->text();
        else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy())
            text = l->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w); g && g->isCheckable())
            text = g->title();
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != u'&') continue;
            if (text[i + 1] == u'&') {
                ++i;
                continue;
            }
            keys.emplace(text[i + 1].toLower(), text.toStdString());
            break;
        }
    }
}

} // namespace

TEST_F(ShownTextsTest, NoWindowsWordsInAnyShownText) {
    // What a Linux user would trip over: Windows program names, "Mb", the
    // Windows all-files pattern, and carriage returns, which a pack cannot hold.
    const std::vector<std::string> forbidden = {".EXE", ".exe",   " Mb",    "(*.*)",
                                                "\r",   "WinZip", "WinZIP", "DJVUsed"};
    std::vector<std::pair<std::string, std::string>> texts; // where, text
    for (int id : ids::text::kAll) {
        std::string text;
        if (LoadBuiltinString(id, text)) texts.emplace_back("string " + std::to_string(id), text);
    }
    for (const char* pack : {"English.ini", "Russian.ini"}) {
        std::istringstream lines(
            testsupport::ReadFile(std::string(LINTAVA_SOURCE_DIR) + "/resources/Language/" + pack));
        for (std::string line; std::getline(lines, line);)
            if (!line.starts_with(';')) texts.emplace_back(pack, line);
    }
    for (const DialogSection& dialog : kDialogs) {
        platform::Dialog d = Open(dialog.templateName);
        ASSERT_TRUE(d.createModeless(nullptr)) << dialog.templateName;
        for (const std::string& text : TextsOf(d)) texts.emplace_back(dialog.templateName, text);
        d.destroy();
    }
    for (const auto& [where, text] : texts)
        for (const std::string& word : forbidden)
            EXPECT_EQ(text.find(word), std::string::npos) << where << ": " << text;
}

TEST_F(ShownTextsTest, MnemonicsAreUniqueInEveryDialogAndLanguage) {
    installShippedPack("English.ini");
    installShippedPack("Russian.ini");
    Lang().ScanLanguages();
    std::vector<const LanguageFile*> packs = {nullptr}; // the built-in texts first
    for (const LanguageFile& f : Lang().Languages()) packs.push_back(&f);
    ASSERT_EQ(packs.size(), 3u);
    for (const LanguageFile* pack : packs) {
        const std::string language = pack ? pack->name : "built-in";
        if (pack) {
            ASSERT_EQ(Lang().LoadPack(pack), 1);
        }
        platform::Dialog frame(1213);
        ASSERT_TRUE(frame.createModeless(nullptr));
        ApplyToDialog(frame, "main_DLG");
        for (const DialogSection& dialog : kDialogs) {
            platform::Dialog d = Open(dialog.templateName);
            ASSERT_TRUE(d.createModeless(nullptr)) << dialog.templateName;
            ApplyToDialog(d, dialog.section);
            std::multimap<QChar, std::string> keys;
            CollectMnemonics(d, keys);
            if (dialog.page) {
                // A page sits in the frame beside its Help, Exit and Prev buttons.
                CollectMnemonics(frame, keys);
                const QString prev = QString::fromStdString(LangText(ids::text::kPrevButton));
                keys.emplace(prev[prev.indexOf(u'&') + 1].toLower(), prev.toStdString());
            }
            for (auto it = keys.begin(); it != keys.end(); it = keys.upper_bound(it->first)) {
                if (keys.count(it->first) < 2) continue;
                std::string clash;
                for (auto [from, to] = keys.equal_range(it->first); from != to; ++from)
                    clash += " \"" + from->second + "\"";
                ADD_FAILURE() << language << " " << dialog.section << ": Alt+"
                              << QString(it->first).toStdString() << " for" << clash;
            }
            d.destroy();
        }
        frame.destroy();
    }
}
