// The frame with every workflow page: where the keyboard focus lands when a
// page opens, the frame's one size, run summaries, and every window in Russian.
#include "tests/modes/page_fixture.h"

#include "ids/controls.h"
#include "modes/decoding_window.h"
#include "modes/run_summary.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QWidget>

#include <set>
#include <sstream>
#include <vector>

namespace {

using FramePagesTest = PageTest;
namespace drive = platform::testing;

// Each entry ties a workflow page to the mode-page button that opens it and to the control that
// should hold the focus once it opens; the page name only labels failure messages.
struct PageFirstControl {
    const char* page;
    int modeButton;
    int firstControl;
};
// The focus, language and frame-size tests all walk this list, so a workflow page that is missing
// here gets none of those checks.
const PageFirstControl kPages[] = {
    {"batch", ids::mode_page::kBatchModeButton, ids::batch_mode_page::kBooks},
    {"manual", ids::mode_page::kManualModeButton, ids::manual_mode_page::kProject},
    {"decoder", ids::mode_page::kDecoderModeButton, ids::decoder_page::kBooks},
    {"burn", ids::mode_page::kBurnModeButton, ids::burn_ocr_page::kOcrFile},
    {"extract", ids::mode_page::kExtractModeButton, ids::extract_page::kBooks},
    {"remove", ids::mode_page::kRemoveModeButton, ids::remove_page::kBooks},
    {"picture dump", ids::mode_page::kDumpButton, ids::picture_dump_page::kProject},
};

} // namespace

TEST_F(FramePagesTest, EachPageOpensWithTheFocusOnItsFirstField) {
    // The frame is built by opening a page and going back, so the focus check that follows sees
    // the mode page as it is on a return from a page.
    openPage<gui::WizardPage>(ids::mode_page::kBatchModeButton);
    backToModePage();
    QWidget* language = frame.control(gui::WizardFrame::kLanguageList);
    ASSERT_NE(language, nullptr);
    // The mode page too: its first mode button, not the language list.
    EXPECT_TRUE(frame.currentPage()->widget()->isAncestorOf(frame.widget()->focusWidget()));
    for (const PageFirstControl& p : kPages) {
        gui::WizardPage* page = openPage<gui::WizardPage>(p.modeButton);
        ASSERT_NE(page, nullptr) << p.page;
        // Each page must hand the focus to exactly the control named in kPages; going back before
        // the next entry checks every page from the same starting point.
        EXPECT_EQ(frame.widget()->focusWidget(), page->control(p.firstControl)) << p.page;
        EXPECT_NE(frame.widget()->focusWidget(), language) << p.page;
        backToModePage();
    }
}

namespace {

// Words of Latin letters in a text, "&" markers dropped.
std::set<std::string> LatinWords(const QString& text) {
    std::set<std::string> words;
    // A word is a run of at least two ASCII letters, so single letters and Cyrillic text never
    // match; the static pattern is compiled once for every call.
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    // The copy is needed because remove() changes the string in place; dropping "&" first keeps
    // accelerator captions whole, so "E&xit" gives the word "Exit" and not the fragment "xit".
    for (auto it = word.globalMatch(QString(text).remove(u'&')); it.hasNext();)
        words.insert(it.next().captured().toStdString());
    return words;
}

// The English pack's words that a Russian text must not hold; names of
// programs, formats and file kinds stay as they are in every language (and the
// language list names each language in its own).
std::set<std::string> EnglishPackWords() {
    // These words may appear in Russian windows, so they are never added to the set of forbidden
    // English words.
    const std::set<std::string> kept = {"DjVu", "DJVU",    "HTML", "ZIP", "OCR",     "FineReader",
                                        "FR",   "TXT",     "UTF",  "dpi", "Lintava", "ScanKromsator",
                                        "aa",   "ab",      "az",   "ba",  "bz",      "tif",
                                        "x",    "English", "hOCR", "ALTO"};
    std::set<std::string> words;
    std::istringstream lines(
        testsupport::ReadFile(std::string(LINTAVA_SOURCE_DIR) + "/resources/Language/English.ini"));
    // Lines starting with ';' and lines without '=', such as section headers, are skipped, and
    // only the text after the first '=' is scanned, so the pack's keys never count as English
    // words.
    for (std::string line; std::getline(lines, line);) {
        const std::size_t eq = line.find('=');
        if (line.starts_with(';') || eq == std::string::npos) continue;
        for (const std::string& w : LatinWords(QString::fromStdString(line.substr(eq + 1))))
            if (!kept.count(w)) words.insert(w);
    }
    return words;
}

// Every text a person or a screen reader meets in a window: its title, the
// controls' captions, list entries and accessible names.
std::vector<QString> ShownTexts(QWidget* window) {
    // isVisibleTo(window) counts a control that would show with its window even while the window
    // itself is hidden, as with dialogs that are created but never shown.
    std::vector<QString> texts = {window->windowTitle()};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window)) continue;
        // Taken for every widget, even when it is empty: an empty name yields no words and cannot
        // cause a failure.
        texts.push_back(w->accessibleName());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) texts.push_back(b->text());
        if (auto* l = qobject_cast<QLabel*>(w)) texts.push_back(l->text());
        if (auto* g = qobject_cast<QGroupBox*>(w)) texts.push_back(g->title());
        // All entries of a combo box are checked, not only the one currently selected.
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i) texts.push_back(c->itemText(i));
    }
    return texts;
}

void ExpectNoEnglish(QWidget* window, const std::string& where, const std::set<std::string>& english) {
    // A failure names the window and quotes the whole text that holds the word, so the offending
    // caption can be found.
    for (const QString& text : ShownTexts(window))
        for (const std::string& w : LatinWords(text))
            EXPECT_FALSE(english.count(w)) << where << ": \"" << text.toStdString() << "\"";
}

} // namespace

TEST_F(FramePagesTest, InRussianNoWindowShowsAnEnglishWord) {
    installShippedPack("English.ini");
    installShippedPack("Russian.ini");
    writeSettings("[common]\nlanguage=Русский\n");
    const std::set<std::string> english = EnglishPackWords();
    // Guards the check itself: if the English pack were not read, the set would be empty and every
    // ExpectNoEnglish call would pass without testing anything.
    ASSERT_TRUE(english.count("Process"));

    openPage<gui::WizardPage>(ids::mode_page::kBatchModeButton);
    backToModePage();
    // The caption is the program's built-in banner until a language is picked in the list.
    frame.widget()->setWindowTitle(QString());
    ExpectNoEnglish(frame.widget(), "mode page", english);
    for (const PageFirstControl& p : kPages) {
        openPage<gui::WizardPage>(p.modeButton);
        ExpectNoEnglish(frame.widget(), p.page, english);
        backToModePage();
    }

    // The other windows, with their Russian sections.
    const std::pair<int, const char*> dialogs[] = {{1211, "configzip_DLG"},     {1212, "wait_DLG"},
                                                   {1214, "decodeprocess_DLG"}, {1215, "djvused_DLG"},
                                                   {1216, "error_DLG"},         {1225, "process_DLG"}};
    // The dialog numbered 1214 is built as a modes::DecodingWindow and the others as plain dialogs
    // by number; each is created modeless without a parent, translated from its section, checked
    // and destroyed before the next one.
    for (const auto& [number, section] : dialogs) {
        std::unique_ptr<platform::Dialog> d = number == 1214 ? std::make_unique<modes::DecodingWindow>()
                                                             : std::make_unique<platform::Dialog>(number);
        ASSERT_TRUE(d->createModeless(nullptr));
        gui::ApplyToDialog(*d, section);
        ExpectNoEnglish(d->widget(), section, english);
        d->destroy();
    }

    // Qt's own windows speak Russian too while the frame does.
    QMessageBox box(QMessageBox::Question, QStringLiteral("?"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Stricter than the pack check: Qt's standard buttons must hold no Latin word at all, since
    // their texts come from Qt's translations and not from English.ini.
    for (QAbstractButton* b : box.buttons())
        EXPECT_TRUE(LatinWords(b->text()).empty()) << b->text().toStdString();
    // DontUseNativeDialog makes Qt build its own widget dialog, so its labels and buttons exist as
    // child widgets that can be inspected.
    QFileDialog chooser;
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    // Whole phrases are searched as substrings, because a word set would split "File name" into
    // separate words.
    for (QLabel* l : chooser.findChildren<QLabel*>())
        for (const char* w : {"Look", "File name", "Files of type"})
            EXPECT_FALSE(l->text().contains(QLatin1String(w))) << l->text().toStdString();
    for (QAbstractButton* b : chooser.findChildren<QAbstractButton*>())
        EXPECT_NE(b->text(), QStringLiteral("Cancel"));
}

TEST_F(FramePagesTest, TestProjectSaysWhatItFoundAndSummariesSpeakRussian) {
    const std::string project = makeProject("project", 3);
    gui::WizardPage* page = openPage<gui::WizardPage>(ids::mode_page::kBatchModeButton);
    ASSERT_NE(page, nullptr);
    drive::Type(*page, ids::batch_mode_page::kProject, project);
    drive::Click(*page, ids::batch_mode_page::kTestProject);
    drive::Settle();
    // The project test reports through the frame's run summary line; no message box may appear.
    EXPECT_TRUE(prompts.messages().empty());
    EXPECT_EQ(frame.text(gui::WizardFrame::kRunSummary),
              "Project checked: 3 work files read without errors.");
    backToModePage();
    EXPECT_EQ(frame.text(gui::WizardFrame::kRunSummary), ""); // a new page starts without it

    installShippedPack("Russian.ini");
    gui::Lang().ScanLanguages();
    // FormatRunSummary takes its texts from the loaded pack, so the pack has to be loaded before
    // the two checks below.
    ASSERT_EQ(gui::Lang().LoadPack(&gui::Lang().Languages().front()), 1);
    // As the expected text shows, the four numbers are books, pages, files written and errors.
    EXPECT_EQ(modes::FormatRunSummary({2, 18, 4, 0}),
              "Готово — книг: 2, страниц: 18, записано файлов: 4, ошибок: 0.");
    // The expected text has no book count, so a book count of -1 leaves that part out, and the
    // stopped flag changes the opening word.
    modes::RunSummary stopped{-1, 7, 7, 1};
    stopped.stopped = true;
    EXPECT_EQ(modes::FormatRunSummary(stopped), "Остановлено — страниц: 7, записано файлов: 7, ошибок: 1.");
}

TEST_F(FramePagesTest, OneFrameSizeForEveryPageThatFitsALaptopScreen) {
    installShippedPack("English.ini");
    installShippedPack("Russian.ini");
    for (const char* language : {"English", "Русский"}) {
        // The frame is destroyed and built again for each language, so its size comes from that
        // language's captions.
        writeSettings(std::string("[common]\nlanguage=") + language + "\n");
        if (frame.exists()) frame.destroy();
        openPage<gui::WizardPage>(ids::mode_page::kBatchModeButton);
        backToModePage();
        // Shown and settled so that the layout has given the frame its real size before it is
        // measured.
        frame.widget()->show();
        drive::Settle();
        const QSize modePage = frame.widget()->size();
        for (const PageFirstControl& p : kPages) {
            openPage<gui::WizardPage>(p.modeButton);
            // Every page must keep exactly the mode page's size: opening a page never resizes the
            // frame.
            EXPECT_EQ(frame.widget()->size(), modePage) << language << " " << p.page;
            backToModePage();
        }
        // 1366 x 768 with a panel: at most 700 pixels with a title bar of about 30.
        EXPECT_LE(modePage.height(), 670) << language;
        // The width may take up to the whole screen width.
        EXPECT_LE(modePage.width(), 1366) << language;
    }
}
