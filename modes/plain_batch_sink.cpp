/*
 * A batch sink that writes to a stdio stream. Convert runs the pass through a LineSink that prints
 * each engine message on one line. BurnEnded reports only burns that did not succeed, and
 * CannotWrite names the path and the reason. A null stream silences all output.
 */
#include "modes/plain_batch_sink.h"

namespace modes {
namespace {

// The engine's messages, one line each; nothing stops the pass.
class LineSink final : public engine::ConversionSink {
  public:
    explicit LineSink(std::FILE* messages) : messages_(messages) {}
    void Message(const std::string& text) override {
        if (messages_ != nullptr) std::fprintf(messages_, "%s\n", engine::OneLine(text).c_str());
    }

  private:
    std::FILE* messages_;
};

} // namespace

int PlainBatchSink::Convert(const std::string&, const ConversionPass& pass) {
    LineSink sink(messages_);
    return pass(sink);
}

void PlainBatchSink::BurnEnded(tools::BookBurn& burn, const tools::BurnOutcome& outcome) {
    if (outcome.code == tools::kToolSucceeded || messages_ == nullptr) return;
    // The reason is joined with ": " only when present, for example "burn failed: x.djvu: reason"
    // or "burn failed: x.djvu".
    std::fprintf(messages_, "burn failed: %s%s%s\n", burn.BookPath().c_str(),
                 outcome.reason.empty() ? "" : ": ", outcome.reason.c_str());
}

void PlainBatchSink::CannotWrite(const std::string& path, const std::string& reason) {
    if (messages_ != nullptr) std::fprintf(messages_, "cannot write %s: %s\n", path.c_str(), reason.c_str());
}

} // namespace modes
