// The frame with every workflow page: where the keyboard focus lands when a
// page opens.
#include "page_fixture.h"

#include "ids/controls.h"

#include <QApplication>
#include <QWidget>

namespace {

using FramePagesTest = PageTest;

struct PageFirstControl {
    const char* page;
    int modeButton;
    int firstControl;
};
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
    openPage<gui::WizardPage>(ids::mode_page::kBatchModeButton);
    backToModePage();
    QWidget* language = frame.control(gui::WizardFrame::kLanguageList);
    ASSERT_NE(language, nullptr);
    // The mode page too: its first mode button, not the language list.
    EXPECT_TRUE(frame.currentPage()->widget()->isAncestorOf(frame.widget()->focusWidget()));
    for (const PageFirstControl& p : kPages) {
        gui::WizardPage* page = openPage<gui::WizardPage>(p.modeButton);
        ASSERT_NE(page, nullptr) << p.page;
        EXPECT_EQ(frame.widget()->focusWidget(), page->control(p.firstControl)) << p.page;
        EXPECT_NE(frame.widget()->focusWidget(), language) << p.page;
        backToModePage();
    }
}
