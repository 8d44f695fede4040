// Stands in for a workflow page that this build does not have yet: it keeps
// the page protocol (title, Next/Prev, its settings section) and says so.
#pragma once

#include "wizard_page.h"

namespace gui {

class PlaceholderPage : public WizardPage {
  public:
    explicit PlaceholderPage(const PageInfo& info);
    void onInit() override;
    void RefreshTexts() override;
    void onDestroy() override;

  private:
    PageInfo info_;
};

} // namespace gui
