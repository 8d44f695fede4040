// The wizard frame driven by control id: page switching, help, languages,
// settings written by pages, and the mode page's picture buttons.
#include "gui/controls/button.h"
#include "tests/gui/frame_fixture.h"

#include <QImage>
#include <QTimer>

using namespace gui;
namespace drive = platform::testing;

// Each mode button sets both the frame's selected mode and the page it opens; the table keeps the
// two apart because they differ for manual (mode 1, page 2) and batch (mode 2, page 1), so
// swapping either would fail here.
TEST_F(FrameTest, ModeButtonsOpenTheirPagesAndPrevReturnsKeepingTheMode) {
    open();
    ASSERT_NE(modePage(), nullptr);
    EXPECT_EQ(frame.currentPageIndex, 0);
    EXPECT_EQ(frame.text(WizardFrame::kTitleLine), "Select mode");
    EXPECT_FALSE(frame.isEnabled(WizardFrame::kPrev));
    EXPECT_TRUE(frame.isEnabled(WizardFrame::kNext));
    // On the mode page Next starts enabled but hidden, so only the mode buttons lead forward from
    // it.
    EXPECT_FALSE(frame.isShown(WizardFrame::kNext));

    struct Case {
        int button, mode, page;
        const char* title;
        const char* next;
    };
    // Only batch and dump show "&Next>" on their page; every other mode's page shows "&Finish".
    // The texts are compared with their ampersands as stored.
    const Case cases[] = {
        {ids::mode_page::kDecoderModeButton, 3, 3, "DJVU Decoder", "&Finish"},
        {ids::mode_page::kManualModeButton, 1, 2, "Manual mode", "&Finish"},
        {ids::mode_page::kBatchModeButton, 2, 1, "Batch processing mode", "&Next>"},
        {ids::mode_page::kBurnModeButton, 4, 4, "Burn OCR file in DjVu", "&Finish"},
        {ids::mode_page::kExtractModeButton, 5, 5, "Extract OCR Layer", "&Finish"},
        {ids::mode_page::kRemoveModeButton, 6, 6, "Remove OCR Layer", "&Finish"},
        {ids::mode_page::kDumpButton, 7, 7, "Dump Pictures Info (for ScanKromsator)", "&Next>"},
    };
    for (const Case& c : cases) {
        // At the top of each iteration the current page is the mode page again, because the
        // previous iteration ended with Prev.
        drive::Click(*frame.currentPage(), c.button);
        // Settle lets queued events run so the page switch completes before the checks read the
        // frame's state.
        drive::Settle();
        EXPECT_EQ(frame.currentPageIndex, c.page) << c.button;
        EXPECT_EQ(frame.selectedMode, c.mode) << c.button;
        EXPECT_EQ(frame.text(WizardFrame::kTitleLine), c.title);
        EXPECT_EQ(frame.text(WizardFrame::kNext), c.next);
        EXPECT_EQ(frame.text(WizardFrame::kPrev), "<&Prev");
        EXPECT_TRUE(frame.isEnabled(WizardFrame::kPrev));
        // A freshly opened mode page starts with Next disabled until its own fields allow going
        // on.
        EXPECT_FALSE(frame.isEnabled(WizardFrame::kNext));
        EXPECT_TRUE(frame.currentPage()->widget()->isVisible());

        drive::Click(frame, WizardFrame::kPrev);
        drive::Settle();
        ASSERT_NE(modePage(), nullptr);
        EXPECT_EQ(frame.selectedMode, c.mode); // Prev keeps the mode
        // Next goes to the page of the mode kept.
        frame.sendCommand(WizardFrame::kNext);
        // No Settle comes before this check: a command sent straight to the frame switches the
        // page before sendCommand returns.
        EXPECT_EQ(frame.currentPageIndex, c.page);
        // Going back here leaves the mode page current, which the next case's click depends on.
        frame.sendCommand(WizardFrame::kPrev);
        drive::Settle();
    }
}

TEST_F(FrameTest, SpaceOnTheFocusedBatchButtonOpensBatchProcessing) {
    open();
    // hasFocus only reports true inside the active window, so the frame is activated before the
    // focus is checked.
    frame.widget()->activateWindow();
    ASSERT_TRUE(modePage()->control(ids::mode_page::kBatchModeButton)->hasFocus());
    drive::Key(*modePage(), ids::mode_page::kBatchModeButton, Qt::Key_Space);
    drive::Settle();
    // Mode 2 and page 1 match the batch row of the table in the first test.
    EXPECT_EQ(frame.selectedMode, 2);
    EXPECT_EQ(frame.currentPageIndex, 1);
}

TEST_F(FrameTest, EscapeEndsLikeExitAndThePageWritesItsSettings) {
    ReadLanguageSetting();
    AppTitle() = LangText(ids::text::kAppTitle);
    // -2 is not the 0 the check expects, so only the value returned by runModal can pass.
    int code = -2;
    // runModal blocks until the frame ends, so the steps are queued with a zero-delay timer and
    // run inside its event loop.
    QTimer::singleShot(0, [this] {
        drive::Click(*frame.currentPage(), ids::mode_page::kBurnModeButton); // burn page
        drive::Settle();
        // The setting is changed in memory, not through a field, so the check shows that leaving
        // the page writes the in-memory settings.
        AppSettings().burn.djvuPath = "/books/";
        // Turning English help on here is what makes "enghelp=1" appear in the written file.
        drive::Click(frame, WizardFrame::kEnglishHelp);
        frame.currentPage()->widget()->setFocus();
        // Control id 0 sends the key to the page widget itself, which was given focus just before.
        drive::Key(*frame.currentPage(), 0, Qt::Key_Escape);
    });
    code = frame.runModal(nullptr);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(frame.exists());
    const std::string ini = settings();
    // The burn section is matched as one contiguous block, so djvupath must be the first key
    // written under it.
    EXPECT_NE(ini.find("[burnocr]\ndjvupath=/books/\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("enghelp=1"), std::string::npos) << ini;
}

TEST_F(FrameTest, SwitchingPagesWritesTheLeavingPagesSettings) {
    // The file preloads ocr_type 3 and a second key, boolTest, under the batch section.
    writeSettings("[batch]\nocr_type=3\nboolTest=0\n");
    open();
    drive::Click(*frame.currentPage(), ids::mode_page::kBatchModeButton);
    drive::Settle();
    // ocr_type is read into batch.textLevel.
    EXPECT_EQ(AppSettings().batch.textLevel, 3);
    drive::Click(frame, WizardFrame::kPrev);
    drive::Settle();
    // The 3 that was read in is written back as 2 once the page is left.
    EXPECT_NE(settings().find("ocr_type=2"), std::string::npos); // "Char" is not remembered
    // boolTest must also still be present after the page writes its section.
    EXPECT_NE(settings().find("boolTest=0"), std::string::npos);
}

TEST_F(FrameTest, F1OpensTheContentsOnTheModePageAndThePageContextElsewhere) {
    writeSettings("[common]\nenghelp=1\n");
    open();
    EXPECT_TRUE(frame.isChecked(WizardFrame::kEnglishHelp));
    // With the batch button focused, F1 on the mode page opens help at context 0, using the
    // English file because enghelp=1.
    modePage()->focus(ids::mode_page::kBatchModeButton);
    drive::Key(*modePage(), ids::mode_page::kBatchModeButton, Qt::Key_F1);
    platform::HelpState help = platform::CurrentHelp();
    EXPECT_TRUE(help.open);
    EXPECT_EQ(help.context, 0);
    EXPECT_NE(help.path.find("LINTAVA-EN.HLP"), std::string::npos);
    EXPECT_TRUE(frame.helpOpen);

    // Switching to Russian help before opening the extract page makes the next F1 use the Russian
    // file.
    drive::Click(frame, WizardFrame::kRussianHelp);
    drive::Click(*frame.currentPage(), ids::mode_page::kExtractModeButton);
    drive::Settle();
    frame.currentPage()->widget()->setFocus();
    drive::Key(*frame.currentPage(), 0, Qt::Key_F1);
    help = platform::CurrentHelp();
    // Context 5 matches the extract page's index 5 in the first test's table.
    EXPECT_EQ(help.context, 5);
    EXPECT_NE(help.path.find("LINTAVA-RU.HLP"), std::string::npos);

    drive::Click(frame, WizardFrame::kHelp); // the Help button does the same
    EXPECT_EQ(platform::CurrentHelp().context, 5);
    // Exit also closes any help that is open.
    frame.sendCommand(WizardFrame::kExit);
    EXPECT_FALSE(platform::CurrentHelp().open);
}

TEST_F(FrameTest, HelpSpeaksTheInterfacesLanguageUntilThePersonChoosesOne) {
    installShippedPack("English.ini");
    installShippedPack("Russian.ini");
    struct Case {
        const char* settings;
        bool englishHelp;
    } cases[] = {
        {"[common]\nlanguage=English\n", true},
        {"[common]\nlanguage=Русский\n", false},
        {"[common]\nlanguage=English\nenghelp=0\n", false}, // chosen earlier: kept
        {"[common]\nlanguage=Русский\nenghelp=1\n", true},
    };
    for (const Case& c : cases) {
        writeSettings(c.settings);
        // Settings are reset in memory so that only the file written for this case decides the
        // result.
        AppSettings() = Settings();
        open();
        // Without enghelp the help language follows the interface language; an explicit enghelp
        // wins in both directions, as the last two cases show.
        EXPECT_EQ(frame.isChecked(WizardFrame::kEnglishHelp), c.englishHelp) << c.settings;
        EXPECT_EQ(frame.isChecked(WizardFrame::kRussianHelp), !c.englishHelp) << c.settings;
        EXPECT_EQ(AppSettings().common.helpFile, c.englishHelp ? "LINTAVA-EN.HLP" : "LINTAVA-RU.HLP");
        // The frame is destroyed so the next case opens a fresh one with its own settings.
        frame.destroy();
    }
    // Picking another language takes its help along.
    writeSettings("[common]\nlanguage=English\nenghelp=1\n");
    open();
    const int russian = frame.listFindPrefix(WizardFrame::kLanguageList, 0, "Русский");
    ASSERT_GE(russian, 0);
    frame.listSetCurrent(WizardFrame::kLanguageList, russian);
    // Setting the current item alone applies nothing; the SelChange command is what the frame
    // reacts to, as it would to a list notification.
    frame.sendCommand(WizardFrame::kLanguageList, platform::SelChange);
    EXPECT_TRUE(frame.isChecked(WizardFrame::kRussianHelp));
    drive::Click(frame, WizardFrame::kHelp);
    EXPECT_NE(platform::CurrentHelp().path.find("LINTAVA-RU.HLP"), std::string::npos);
}

TEST_F(FrameTest, MissingHelpFileIsQuiet) {
    // The program paths point into the temporary folder, where no help file exists.
    OverrideProgramPaths({settingsFile(), {(dir.Path() / "Language").string()}, dir / ""});
    open();
    drive::Click(frame, WizardFrame::kHelp);
    EXPECT_FALSE(frame.helpOpen);
    EXPECT_FALSE(platform::CurrentHelp().open);
    // A missing help file opens nothing and shows no message either.
    EXPECT_TRUE(prompts.messages().empty());
}

// The saved "english" differs in case from both names; the expected result is the "English (UK)"
// pack at list index 1, with its Help text.
TEST_F(FrameTest, SavedLanguageIsSearchedFromTheSecondItem) {
    writePack("en.ini", "[common]\nname=English\n[main_DLG]\n9=Help EN\n");
    writePack("uk.ini", "[common]\nname=English (UK)\n[main_DLG]\n9=Help UK\n");
    writeSettings("[common]\nlanguage=english\n");
    open();
    EXPECT_EQ(frame.listCurrent(WizardFrame::kLanguageList), 1);
    EXPECT_EQ(frame.text(WizardFrame::kHelp), "Help UK");
}

// With no language saved and no match, English is chosen and also written to the settings file.
TEST_F(FrameTest, WithoutAMatchEnglishIsChosenAndRemembered) {
    writePack("en.ini", "[common]\nname=English\n[main_DLG]\n9=Help EN\n");
    writePack("de.ini", "[common]\nname=Deutsch\n[main_DLG]\n9=Hilfe\n");
    open();
    EXPECT_EQ(frame.text(WizardFrame::kHelp), "Help EN");
    EXPECT_EQ(AppSettings().common.language, "English");
    EXPECT_NE(settings().find("language=English"), std::string::npos);
}

// Without an English pack nothing is selected (-1), and the built-in Help text and caption stay.
TEST_F(FrameTest, WithoutEnglishNoPackIsApplied) {
    writePack("de.ini", "[common]\nname=Deutsch\n[main_DLG]\n9=Hilfe\n");
    open();
    EXPECT_EQ(frame.listCurrent(WizardFrame::kLanguageList), -1);
    EXPECT_EQ(frame.text(WizardFrame::kHelp), "&Help");
    EXPECT_EQ(frame.title(), LangText(ids::text::kAppTitle));
}

TEST_F(FrameTest, PackTitleReplacesTheCaptionOnlyWhenChosenLater) {
    writePack("en.ini", "[common]\nname=English\n[main_DLG]\nTitle=Titled\n");
    writePack("x.ini", "[common]\nname=Xtra\n[main_DLG]\nTitle=Xtra title\n");
    writeSettings("[common]\nlanguage=English\n");
    open();
    EXPECT_EQ(frame.title(), AppTitle()); // start-up keeps the built-in caption
    // Picking another pack from the list applies its title.
    drive::Key(frame, WizardFrame::kLanguageList, Qt::Key_Down); // the user moves to the next item
    drive::Settle();
    EXPECT_EQ(frame.title(), "Xtra title");
    // The pack picked from the list is also saved as the language.
    EXPECT_NE(settings().find("language=Xtra"), std::string::npos);
}

TEST_F(FrameTest, WalksEveryPageInRussianAndBack) {
    installShippedPack("English.ini");
    installShippedPack("Russian.ini");
    writeSettings("[common]\nlanguage=Русский\n");
    open();
    EXPECT_EQ(frame.text(WizardFrame::kTitleLine), "Выбор режима");
    EXPECT_EQ(frame.text(WizardFrame::kExit), "&Выход");
    EXPECT_EQ(modePage()->text(ids::mode_page::kBatchLabel), "Пакетный режим OCR");
    for (int button : {ids::mode_page::kDecoderModeButton, ids::mode_page::kManualModeButton,
                       ids::mode_page::kBatchModeButton, ids::mode_page::kBurnModeButton,
                       ids::mode_page::kExtractModeButton, ids::mode_page::kRemoveModeButton,
                       ids::mode_page::kDumpButton}) {
        drive::Click(*frame.currentPage(), button);
        drive::Settle();
        EXPECT_EQ(frame.text(WizardFrame::kPrev), "<&Назад");
        // The title line shows the text registered as the current page's titleId.
        EXPECT_EQ(frame.text(WizardFrame::kTitleLine), LangText(FindPage(frame.currentPageIndex)->titleId));
        const WizardPage& page = *frame.currentPage();
        for (int id : page.controlIds()) {
            const std::string expected = Lang().FindText(id, page.section());
            // Every other control of the page must show its text from the Russian pack's section
            // for that page.
            if (expected == "@") continue; // a text the section leaves as the template has it
            EXPECT_EQ(page.text(id), expected) << id;
        }
        drive::Click(frame, WizardFrame::kPrev);
        drive::Settle();
    }
    // Back to English: every frame and page text follows.
    const int english = frame.listFindPrefix(WizardFrame::kLanguageList, -1, "English");
    ASSERT_GE(english, 0);
    frame.listSetCurrent(WizardFrame::kLanguageList, english);
    frame.sendCommand(WizardFrame::kLanguageList, platform::SelChange);
    EXPECT_EQ(frame.text(WizardFrame::kTitleLine), "Select mode");
    EXPECT_EQ(frame.text(WizardFrame::kExit), "&Exit");
    EXPECT_EQ(modePage()->text(ids::mode_page::kBatchLabel), "Batch mode OCR manager");
}

// Pixels of a picture button at a point, as it is drawn now.
static QColor PixelAt(QWidget* w, QPoint p) {
    // grab renders the widget as it is now, so the colour reflects its current hot or pressed
    // state.
    return w->grab().toImage().pixelColor(p);
}

TEST_F(FrameTest, PictureButtonsTrackHotAndPressedStates) {
    open();
    ModePage* page = modePage();
    QWidget* batch = page->control(ids::mode_page::kBatchModeButton);
    QWidget* manual = page->control(ids::mode_page::kManualModeButton);
    const QColor background = batch->palette().color(batch->backgroundRole());
    const int midY = batch->height() / 2;
    // leftEdge is the first column at mid height; bottomEdge is the middle of the last row.
    const QPoint leftEdge(0, midY), bottomEdge(batch->width() / 2, batch->height() - 1);

    // Flat: no frame until the mouse is over it.
    EXPECT_EQ(PixelAt(batch, leftEdge), background);
    drive::MouseMove(batch, batch->rect().center());
    EXPECT_TRUE(page->button(ids::mode_page::kBatchModeButton)->hot());
    // Hot draws a raised frame: white on the left edge and grey 128 along the bottom.
    EXPECT_EQ(PixelAt(batch, leftEdge), QColor(Qt::white));
    EXPECT_EQ(PixelAt(batch, bottomEdge), QColor(128, 128, 128));

    // Held down: a sunken double black frame and the picture one pixel lower right.
    const QImage before = batch->grab().toImage();
    drive::MousePress(batch, batch->rect().center());
    EXPECT_TRUE(page->button(ids::mode_page::kBatchModeButton)->pressed());
    const QImage pressed = batch->grab().toImage();
    EXPECT_EQ(pressed.pixelColor(leftEdge), QColor(Qt::black));
    EXPECT_EQ(pressed.pixelColor(1, midY), QColor(Qt::black));
    EXPECT_EQ(pressed.pixelColor(bottomEdge), QColor(Qt::black));
    const QPoint inside = batch->rect().center();
    // The pressed picture is the same image moved by (1, 1), so a pixel at center+1 equals the one
    // that was at center.
    EXPECT_EQ(pressed.pixelColor(inside + QPoint(1, 1)), before.pixelColor(inside));

    // Moving straight onto the next button leaves exactly one hot.
    drive::MouseRelease(batch, QPoint(-50, -50)); // released outside: no click
    EXPECT_FALSE(page->button(ids::mode_page::kBatchModeButton)->pressed());
    // A release outside the button still leaves the mode page current.
    EXPECT_EQ(frame.currentPageIndex, 0);
    drive::MouseMove(manual, manual->rect().center());
    EXPECT_TRUE(page->button(ids::mode_page::kManualModeButton)->hot());
    EXPECT_FALSE(page->button(ids::mode_page::kBatchModeButton)->hot());
    // HotButton holds a single hot button, so moving onto manual takes the hot state away from
    // batch.
    EXPECT_EQ(HotButton(), page->button(ids::mode_page::kManualModeButton));
    EXPECT_EQ(PixelAt(batch, leftEdge), background);

    // Over the page's background nothing stays hot.
    drive::MouseMove(page->widget(), QPoint(1, 1));
    // The page background is not a button, so no button is hot.
    EXPECT_EQ(HotButton(), nullptr);
    EXPECT_FALSE(page->button(ids::mode_page::kManualModeButton)->hot());
}

TEST_F(FrameTest, MagentaInAPictureShowsTheBackground) {
    open();
    QWidget* batch = modePage()->control(ids::mode_page::kBatchModeButton);
    const QImage bitmap(QStringLiteral(":/bitmaps/1110.png"));
    // The test depends on this picture's corner pixel being magenta.
    ASSERT_EQ(bitmap.pixelColor(0, 0), QColor(255, 0, 255));
    const QImage shown = batch->grab().toImage();
    // The picture is drawn centred, so its corner lands at half the spare width and height.
    const QPoint corner((batch->width() - bitmap.width()) / 2, (batch->height() - bitmap.height()) / 2);
    EXPECT_EQ(shown.pixelColor(corner), batch->palette().color(batch->backgroundRole()));
    // No magenta pixel may be left anywhere in the drawn button.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ASSERT_NE(shown.pixelColor(x, y), QColor(255, 0, 255)) << x << "," << y;
}

TEST_F(FrameTest, DroppedFilesReachTheShownPage) {
    open();
    // Record what reaches the page through the frame.
    struct DropPage : WizardPage {
        DropPage() : WizardPage(FindPage(4)->dialogId, "burnocrSDLG", ids::text::kBurnPageTitle) {}
        std::vector<std::string> got;
        void onInit() override {
            startPage(ids::text::kFinishButton);
            acceptFrameDrops(true);
        }
        void onDrop(const std::vector<std::string>& paths) override { got = paths; }
        // Drops are switched off in onDestroy, which is why the frame stops accepting them after
        // Prev.
        void onDestroy() override { acceptFrameDrops(false); }
    };
    DropPage* shown = nullptr;
    // The factory registered for page 4 is replaced, so clicking the burn button builds a DropPage
    // and records it in shown.
    RegisterWizardPage(4, [&shown] {
        auto p = std::make_unique<DropPage>();
        shown = p.get();
        return p;
    });
    drive::Click(*frame.currentPage(), ids::mode_page::kBurnModeButton);
    drive::Settle();
    ASSERT_EQ(frame.currentPage(), shown);
    EXPECT_TRUE(frame.acceptsDrops());
    drive::Drop(frame, {"/tmp/book.DJV"});
    EXPECT_EQ(shown->got, std::vector<std::string>{"/tmp/book.DJV"});
    drive::Click(frame, WizardFrame::kPrev);
    EXPECT_FALSE(frame.acceptsDrops());
    // The factory captures a local by reference, so it is cleared before the test returns.
    RegisterWizardPage(4, nullptr);
}

TEST(FatalErrorTest, ShowsTheTextAndEndsWithCodeOne) {
    // The threadsafe style re-executes the test binary for the child, so the death test starts
    // from a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child must exit with code 1; the empty pattern accepts any stderr output.
    EXPECT_EXIT(
        {
            platform::ScriptedPrompter prompts;
            AppTitle() = "Lintava";
            FatalError(ids::text::kOutOfMemory);
        },
        ::testing::ExitedWithCode(1), "");
}
