// A wizard frame with this folder's workflow pages registered, opened on the
// mode page; a page is reached by its mode button, as a user reaches it.
#pragma once

#include "gui/language_pack.h"
#include "gui/tools/djvused_progress_window.h"
#include "gui/wizard_frame.h"
#include "ids/strings.h"
#include "modes/workflow_pages.h"
#include "tests/modes/conversion_fixture.h"
#include "tests/support/platform/dialog_driver.h"

#include <QTimer>

#include "gui/platform/help_window.h"
#include "tests/support/platform/screenshot.h"

class PageTest : public ConversionTest {
  protected:
    PageTest() {
        modes::RegisterWorkflowPages();
        burnWatch_.callOnTimeout([this] { closeFailedBurnWindow(); });
        burnWatch_.start(kBurnWatchMs);
    }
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

  private:
    // A failed burn leaves its window open until a person presses Exit. A test
    // that looks at it does so at once; one that did not expect the failure
    // would wait for nobody, so the window is closed after a second and the
    // test goes on to fail on what it expected.
    static constexpr int kBurnWatchMs = 100, kFailedBurnGraceTicks = 10;
    void closeFailedBurnWindow() {
        tools::DjvusedProgressWindow* window = tools::CurrentProgressWindow();
        if (window == nullptr || !window->exists() ||
            window->text(tools::DjvusedProgressWindow::kCancel) != gui::LangText(ids::text::kExitButton)) {
            failedBurnTicks_ = 0;
            return;
        }
        if (++failedBurnTicks_ < kFailedBurnGraceTicks) return;
        failedBurnTicks_ = 0;
        platform::testing::Click(*window, tools::DjvusedProgressWindow::kCancel);
    }
    QTimer burnWatch_;
    int failedBurnTicks_ = 0;
};
