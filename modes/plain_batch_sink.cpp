#include "plain_batch_sink.h"

namespace modes {
namespace {

class StreamProgress final : public ConversionProgress {
  public:
    explicit StreamProgress(std::FILE* messages) : messages_(messages) {}
    void Message(const char* text) override {
        if (messages_ != nullptr) std::fprintf(messages_, "%s\n", text);
    }
    void PageTotal(int) override {}
    bool StepPage() override { return true; }

  private:
    std::FILE* messages_;
};

} // namespace

int PlainBatchSink::Convert(const std::string&, const ConversionPass& pass) {
    StreamProgress progress(messages_);
    return pass(progress);
}

void PlainBatchSink::BurnEnded(tools::BookBurn& burn, const tools::BurnOutcome& outcome) {
    if (outcome.code == tools::kToolSucceeded || messages_ == nullptr) return;
    std::fprintf(messages_, "burn failed: %s%s%s\n", burn.BookPath().c_str(),
                 outcome.reason.empty() ? "" : ": ", outcome.reason.c_str());
}

void PlainBatchSink::CannotWrite(const std::string& path, const std::string& reason) {
    if (messages_ != nullptr) std::fprintf(messages_, "cannot write %s: %s\n", path.c_str(), reason.c_str());
}

} // namespace modes
