// Shows a tool's output on white in a read-only text field.
#pragma once

#include "dialog.h"

#include <string>

namespace tools {

class ErrorWindow : public platform::Dialog {
  public:
    static constexpr int kText = 20910, kSaveAsText = 20911;

    explicit ErrorWindow(std::string text) : Dialog(1216), text_(std::move(text)) {}
    void onInit() override;
    void onCommand(int id, int code) override;

  private:
    std::string text_;
};

} // namespace tools
