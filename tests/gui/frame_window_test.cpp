// The frame as a window: its size is fixed (no resizing, no maximise box),
// and the keyboard focus shows on the mode page's picture buttons.
#include "tests/gui/frame_fixture.h"

#include <QApplication>
#include <QImage>

using namespace gui;
namespace drive = platform::testing;

TEST_F(FrameTest, FrameSizeIsFixedOnEveryPageAndLanguage) {
    installShippedPack("English.ini");
    installShippedPack("Russian.ini");
    open();
    QWidget* w = frame.widget();
    const Qt::WindowFlags flags = w->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    const auto expectFixed = [w](const char* where) {
        EXPECT_EQ(w->minimumSize(), w->maximumSize()) << where;
        EXPECT_EQ(w->size(), w->minimumSize()) << where;
        const QSize before = w->size();
        w->resize(before / 2); // what dragging an edge asks for
        EXPECT_EQ(w->size(), before) << where;
        w->resize(before * 2);
        EXPECT_EQ(w->size(), before) << where;
    };
    expectFixed("mode page");
    // Every control of the frame and page that may grow is as large as it asks to be.
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (!c->isVisible() || !c->minimumSizeHint().isValid() || c->minimumSize() == c->maximumSize())
            continue;
        EXPECT_GE(c->width(), c->minimumSizeHint().width()) << c->objectName().toStdString();
    }
    drive::Click(*frame.currentPage(), ids::mode_page::kExtractModeButton);
    drive::Settle();
    expectFixed("work page");
    const int russian = frame.listFindPrefix(WizardFrame::kLanguageList, -1, "Русский");
    ASSERT_GE(russian, 0);
    frame.listSetCurrent(WizardFrame::kLanguageList, russian);
    frame.sendCommand(WizardFrame::kLanguageList, platform::SelChange);
    drive::Settle();
    expectFixed("in Russian");
}

// Whether the column x of `image` between the rows top..bottom holds a pixel of `colour`.
static bool ColumnHas(const QImage& image, int x, int top, int bottom, const QColor& colour) {
    for (int y = top; y <= bottom; ++y)
        if (image.pixelColor(x, y) == colour) return true;
    return false;
}

TEST_F(FrameTest, FocusedPictureButtonShowsAFocusFrame) {
    open();
    frame.widget()->activateWindow();
    ModePage* page = modePage();
    QWidget* batch = page->control(ids::mode_page::kBatchModeButton);
    ASSERT_TRUE(batch->hasFocus());
    const QColor ink = batch->palette().color(QPalette::ButtonText);
    const int inset = 3, bottom = batch->height() - 1 - inset;
    const QImage focused = batch->grab().toImage();
    EXPECT_TRUE(ColumnHas(focused, inset, inset, bottom, ink));

    drive::Key(*page, ids::mode_page::kBatchModeButton, Qt::Key_Tab); // the focus moves on
    ASSERT_FALSE(batch->hasFocus());
    QWidget* next = QApplication::focusWidget();
    ASSERT_NE(next, nullptr);
    const QImage unfocused = batch->grab().toImage();
    EXPECT_FALSE(ColumnHas(unfocused, inset, inset, bottom, ink));
    EXPECT_NE(focused, unfocused);
    // Flat and not hot: no frame at the edge either way.
    const QColor background = batch->palette().color(batch->backgroundRole());
    EXPECT_EQ(focused.pixelColor(0, batch->height() / 2), background);
    EXPECT_EQ(unfocused.pixelColor(0, batch->height() / 2), background);
    // The next picture button took the focus and shows it.
    EXPECT_EQ(next, page->control(ids::mode_page::kManualModeButton));
    EXPECT_TRUE(ColumnHas(next->grab().toImage(), inset, inset, next->height() - 1 - inset, ink));
}
