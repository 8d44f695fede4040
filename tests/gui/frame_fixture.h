// The wizard frame in a clean shell (shell_fixture.h), opened modeless with the
// start-up's title and a stand-in for every workflow page, and closed with its
// help window after each test.
#pragma once

#include "app_errors.h"
#include "dialog_driver.h"
#include "help_window.h"
#include "ids/controls.h"
#include "ids/strings.h"
#include "mode_page.h"
#include "shell_fixture.h"
#include "stand_in_page.h"
#include "wizard_frame.h"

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
