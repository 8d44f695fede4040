// Files on lintava's command line open the burn page with them filled in.
#include "gui/mode_page.h"
#include "gui/start_files.h"
#include "modes/burn_ocr_page.h"
#include "tests/modes/page_fixture.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using modes::BurnOcrPage;

TEST_F(PageTest, FilesOnTheCommandLineOpenTheBurnPage) {
    gui::ReadLanguageSetting();
    ASSERT_TRUE(frame.createModeless(nullptr));
    gui::OpenFilesAtStart(frame, {"lintava"});
    platform::testing::Settle();
    EXPECT_NE(dynamic_cast<gui::ModePage*>(frame.currentPage()), nullptr);

    // A relative name is taken from the current folder.
    gui::OpenFilesAtStart(frame, {"lintava", "Volume One.djvu", "/ocr/volume.djvu.txt"});
    platform::testing::Settle();
    auto* page = dynamic_cast<BurnOcrPage*>(frame.currentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(frame.text(gui::WizardFrame::kTitleLine), "Burn OCR file in DjVu");
    EXPECT_EQ(page->text(BurnOcrPage::kDjvuFile), QDir::currentPath().toStdString() + "/Volume One.djvu");
    EXPECT_EQ(page->text(BurnOcrPage::kOcrFile), "/ocr/volume.djvu.txt");
    EXPECT_TRUE(page->isEnabled(BurnOcrPage::kProcess));

    // The wizard goes on as usual: Prev leads to the mode page, Next back to the burn page.
    backToModePage();
    EXPECT_NE(dynamic_cast<gui::ModePage*>(frame.currentPage()), nullptr);
    platform::testing::Click(frame, gui::WizardFrame::kNext);
    platform::testing::Settle();
    EXPECT_NE(dynamic_cast<BurnOcrPage*>(frame.currentPage()), nullptr);
}

} // namespace
