// Texts of the frame and its pages follow the language pack in force: a change
// of language renews every text of the page shown, and the Russian pack covers
// the About entry and box, the help window's caption and the left column.
#include "tests/gui/frame_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>

using namespace gui;
namespace drive = platform::testing;

namespace {

class FrameTextsTest : public FrameTest {
  protected:
    void choosePack(const std::string& name) {
        const int item = frame.listFindPrefix(WizardFrame::kLanguageList, -1, name);
        ASSERT_GE(item, 0) << name;
        frame.listSetCurrent(WizardFrame::kLanguageList, item);
        frame.sendCommand(WizardFrame::kLanguageList, platform::SelChange);
        drive::Settle();
    }
    std::string aboutEntry() const {
        for (QAction* a : frame.widget()->actions())
            if (!a->text().isEmpty()) return a->text().toStdString();
        return {};
    }
    // The visible text controls of a dialog (labels and buttons) with an id.
    static std::vector<int> ShownTexts(const platform::Dialog& d) {
        std::vector<int> ids;
        for (int id : d.controlIds()) {
            QWidget* c = d.control(id);
            if (c->isVisible() && (qobject_cast<QLabel*>(c) || qobject_cast<QAbstractButton*>(c)))
                ids.push_back(id);
        }
        return ids;
    }
};

} // namespace

TEST_F(FrameTextsTest, LanguageChangeOnAWorkPageRenewsEveryTextOfThePage) {
    installShippedPack("English.ini");
    installShippedPack("Russian.ini");
    writeSettings("[common]\nlanguage=English\n");
    open();
    drive::Click(*frame.currentPage(), ids::mode_page::kBurnModeButton);
    drive::Settle();
    ASSERT_EQ(frame.currentPageIndex, 4);
    drive::Click(frame, WizardFrame::kHelp); // its caption follows too
    ASSERT_NE(platform::HelpWindowWidget(), nullptr);
    for (const char* pack : {"Русский", "English", "Русский"}) {
        choosePack(pack);
        WizardPage& page = *frame.currentPage();
        EXPECT_EQ(frame.text(WizardFrame::kTitleLine), LangText(ids::text::kBurnPageTitle)) << pack;
        EXPECT_EQ(frame.text(WizardFrame::kPrev), LangText(ids::text::kPrevButton)) << pack;
        EXPECT_EQ(frame.text(WizardFrame::kNext), LangText(ids::text::kFinishButton)) << pack;
        EXPECT_EQ(aboutEntry(), LangText(ids::text::kAboutMenu)) << pack;
        EXPECT_EQ(platform::HelpWindowWidget()->windowTitle().toStdString(),
                  LangText(ids::text::kHelpWindowTitle))
            << pack;
        const std::vector<int> shown = ShownTexts(page);
        ASSERT_FALSE(shown.empty());
        for (int id : shown) {
            EXPECT_EQ(page.text(id), Lang().FindText(id, page.section())) << pack << " " << id;
        }
    }
    EXPECT_EQ(frame.text(WizardFrame::kPrev), "<&Назад");
}

TEST_F(FrameTextsTest, RussianPackCoversTheAboutBoxTheHelpCaptionAndTheLeftColumn) {
    installShippedPack("Russian.ini");
    writeSettings("[common]\nlanguage=Русский\nenghelp=0\n");
    open();
    EXPECT_EQ(aboutEntry(), "&О программе...");

    frame.sendCommand(WizardFrame::kAboutCommand);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].caption, "О программе");
    EXPECT_TRUE(prompts.messages()[0].text.starts_with(Lang().FindText(ids::text::kAppTitle, "common_text")))
        << prompts.messages()[0].text;
    EXPECT_TRUE(prompts.messages()[0].text.starts_with("Lintava 1.14 — перенос"));

    drive::Click(frame, WizardFrame::kHelp);
    ASSERT_NE(platform::HelpWindowWidget(), nullptr);
    EXPECT_EQ(platform::HelpWindowWidget()->windowTitle().toStdString(), "Справка Lintava");

    // The picture's caption and the credit lines.
    EXPECT_EQ(frame.text(WizardFrame::kPictureCaption), "текстовые слои");
    EXPECT_EQ(frame.text(WizardFrame::kCreditThanks), "Спасибо всем, кто тестировал!");
    // Every text shown in the frame's own controls comes from the pack: the
    // title line and Prev from its string texts, the others from its section;
    // the run summary line is empty until a run ends.
    EXPECT_EQ(frame.text(WizardFrame::kTitleLine), "Выбор режима");
    EXPECT_EQ(frame.text(WizardFrame::kPrev), "<&Назад");
    for (int id : ShownTexts(frame)) {
        if (id == WizardFrame::kTitleLine || id == WizardFrame::kPrev || id == WizardFrame::kRunSummary)
            continue;
        EXPECT_EQ(frame.text(id), Lang().FindText(id, "main_DLG")) << id;
    }
}
