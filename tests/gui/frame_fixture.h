// The wizard frame in a clean shell (shell_fixture.h), opened modeless with the
// start-up's title and a stand-in for every workflow page, and closed with its
// help window after each test.
#pragma once

#include "gui/app_errors.h"
#include "gui/mode_page.h"
#include "gui/platform/help_window.h"
#include "gui/wizard_frame.h"
#include "ids/controls.h"
#include "ids/strings.h"
#include "tests/gui/shell_fixture.h"
#include "tests/gui/stand_in_page.h"
#include "tests/support/platform/dialog_driver.h"

class FrameTest : public ShellTest {
  protected:
    FrameTest() { StandInPage::RegisterAll(true); }
    ~FrameTest() override {
        if (frame.exists()) frame.destroy();
        platform::CloseHelpWindow();
        platform::testing::Settle();
        StandInPage::RegisterAll(false);
    }
    void open() {
        gui::ReadLanguageSetting();
        gui::AppTitle() = gui::LangText(ids::text::kAppTitle);
        ASSERT_TRUE(frame.createModeless(nullptr));
        platform::testing::Settle();
    }
    gui::ModePage* modePage() { return dynamic_cast<gui::ModePage*>(frame.currentPage()); }

    gui::WizardFrame frame;
};
