// Shows a tool's output on white in a read-only text field.
#pragma once

#include "gui/platform/dialog.h"
#include "ids/controls.h"

#include <string>

namespace tools {

class ErrorWindow : public platform::Dialog {
  public:
    static constexpr int kText = ids::error_window::kText, kSaveAsText = ids::error_window::kSaveAsText;

    explicit ErrorWindow(std::string text) : Dialog(ids::error_window::kTemplate), text_(std::move(text)) {}
    void onInit() override;
    void onCommand(int id, int code) override;

  private:
    std::string text_;
};

} // namespace tools
