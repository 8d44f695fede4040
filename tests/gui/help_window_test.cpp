// The help window while the frame runs modal, as the program runs it: it
// takes real input (keys and clicks through the window system's path, where a
// modal window blocks the windows it does not own), scrolls, follows the
// links of its contents, closes and opens again; and where it is placed.
#include "tests/gui/frame_fixture.h"

#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

using namespace gui;
namespace drive = platform::testing;

namespace {

class HelpTest : public FrameTest {
  protected:
    QTextBrowser* browser() const {
        QWidget* help = platform::HelpWindowWidget();
        return help ? help->findChild<QTextBrowser*>() : nullptr;
    }
    // A point inside the first occurrence of `text`, in the help window's coordinates.
    static QPoint PointOnText(QTextBrowser* b, const QString& text) {
        QTextCursor c = b->document()->find(text);
        c.setPosition(c.selectionStart() + 2);
        return b->viewport()->mapTo(b->window(), b->cursorRect(c).center());
    }
    static bool ShowsText(QTextBrowser* b, const QString& text) {
        QTextCursor c = b->document()->find(text);
        return c.hasSelection() && b->viewport()->rect().contains(b->cursorRect(c).center());
    }
    static void ClickOn(QWidget* w) {
        QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          w->mapTo(w->window(), w->rect().center()));
    }

    void useTheHelp() {
        QWindow* frameWindow = frame.widget()->windowHandle();
        QTest::keyClick(frameWindow, Qt::Key_F1); // on the mode page: the contents
        QWidget* help = platform::HelpWindowWidget();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(platform::CurrentHelp().context, 0);
        EXPECT_EQ(help->windowTitle().toStdString(), "Lintava Help");

        // Wholly on the screen, touching or covering the frame.
        const QRect screen = frame.widget()->screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(help->frameGeometry())) << help->frameGeometry().x();
        EXPECT_TRUE(help->frameGeometry().adjusted(-1, -1, 1, 1).intersects(frame.widget()->frameGeometry()));

        // Page Down scrolls.
        QScrollBar* bar = browser()->verticalScrollBar();
        const int opened = bar->value();
        ASSERT_GT(bar->maximum(), opened);
        QTest::keyClick(help->windowHandle(), Qt::Key_PageDown);
        EXPECT_GT(bar->value(), opened);

        // A link of the contents shows its topic.
        bar->setValue(0);
        const QString topic = QStringLiteral("Removes the hidden text layer");
        EXPECT_FALSE(ShowsText(browser(), topic));
        QTest::mouseClick(help->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          PointOnText(browser(), QStringLiteral("Remove OCR layer")));
        EXPECT_TRUE(ShowsText(browser(), topic));

        // The frame goes on working while the help is open.
        ClickOn(modePage()->control(ids::mode_page::kRemoveModeButton));
        drive::Settle();
        EXPECT_EQ(frame.currentPageIndex, 6);
        EXPECT_NE(platform::HelpWindowWidget(), nullptr);

        // Escape closes the help; the Help button opens it again at the page's topic.
        QTest::keyClick(help->windowHandle(), Qt::Key_Escape);
        drive::Settle();
        EXPECT_EQ(platform::HelpWindowWidget(), nullptr);
        EXPECT_TRUE(frame.widget()->isVisible());
        ClickOn(frame.control(WizardFrame::kHelp));
        ASSERT_NE(platform::HelpWindowWidget(), nullptr);
        EXPECT_EQ(platform::CurrentHelp().context, 6);
        EXPECT_TRUE(ShowsText(browser(), topic));
    }
};

} // namespace

TEST_F(HelpTest, HelpTakesInputClosesAndReopensWhileTheModalFrameRuns) {
    writeSettings("[common]\nenghelp=1\n");
    ReadLanguageSetting();
    AppTitle() = LangText(ids::text::kAppTitle);
    bool ran = false;
    QTimer::singleShot(0, [this, &ran] {
        ran = true;
        useTheHelp();
        frame.sendCommand(WizardFrame::kExit);
    });
    EXPECT_EQ(frame.runModal(nullptr), 0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(platform::HelpWindowWidget(), nullptr); // Exit closes the help too
}

TEST(HelpPlacement, BesideTheOwnerWhereThereIsRoomAndAlwaysOnTheScreen) {
    const QRect screen(0, 0, 1280, 900);
    const QSize help(640, 520);
    const QMargins none, decoration(1, 20, 1, 1);
    struct Case {
        const char* what;
        QRect owner;
        QMargins decoration;
        QRect expected; // client rectangle
    };
    const Case cases[] = {
        {"room on the right", QRect(10, 100, 500, 400), none, QRect(510, 100, 640, 520)},
        {"room on the left only", QRect(700, 100, 500, 400), none, QRect(60, 100, 640, 520)},
        {"no room: over the owner's right part", QRect(275, 234, 730, 432), none, QRect(640, 234, 640, 520)},
        {"low owner: lifted onto the screen", QRect(10, 800, 500, 80), none, QRect(510, 380, 640, 520)},
        {"owner off the screen's left", QRect(-900, 0, 700, 300), none, QRect(0, 0, 640, 520)},
        {"decoration counted", QRect(275, 234, 730, 432), decoration, QRect(639, 254, 640, 520)},
    };
    for (const Case& c : cases) {
        const QRect got = platform::PlaceBeside(c.owner, help, c.decoration, screen);
        EXPECT_EQ(got, c.expected) << c.what;
        EXPECT_TRUE(screen.contains(got.marginsAdded(c.decoration))) << c.what;
    }
    // A screen smaller than the window: shrunk to fit.
    const QRect small(0, 0, 600, 400);
    const QRect got = platform::PlaceBeside(QRect(100, 100, 300, 200), help, decoration, small);
    EXPECT_EQ(got.marginsAdded(decoration), small);
}
