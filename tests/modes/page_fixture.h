// A wizard frame with this folder's workflow pages registered, opened on the
// mode page; a page is reached by its mode button, as a user reaches it.
#pragma once

#include "conversion_fixture.h"
#include "dialog_driver.h"
#include "wizard_frame.h"

#include "help_window.h"
#include "screenshot.h"

class PageTest : public ConversionTest {
  protected:
    PageTest() { modes::RegisterWorkflowPages(); }
    ~PageTest() override {
        if (frame.exists()) frame.destroy();
        platform::CloseHelpWindow();
        platform::testing::Settle();
        for (int index : {2, 4, 5, 6, 7}) gui::RegisterWizardPage(index, nullptr);
    }

    // Opens the frame and clicks the mode page's button `button`; the page shown.
    template <class Page> Page* openPage(int button) {
        gui::ReadLanguageSetting();
        if (!frame.exists()) {
            EXPECT_TRUE(frame.createModeless(nullptr));
            platform::testing::Settle();
        }
        platform::testing::Click(*frame.currentPage(), button);
        platform::testing::Settle();
        return dynamic_cast<Page*>(frame.currentPage());
    }
    void backToModePage() {
        platform::testing::Click(frame, gui::WizardFrame::kPrev);
        platform::testing::Settle();
    }

    // Saves the frame at its natural size (see tests/support/platform/screenshot.h).
    void screenshot(const std::string& name) {
        frame.widget()->resize(frame.widget()->sizeHint().expandedTo(frame.widget()->minimumSizeHint()));
        Screenshot(frame.widget(), name);
    }

    gui::WizardFrame frame;
};
