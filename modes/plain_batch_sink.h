// A batch run without a window: the engine's messages and what went wrong are
// written to a stream, nobody is asked anything (a book with more names than
// one is left unburned), and the waits block.
#pragma once

#include "modes/batch_run.h"

#include <cstdio>

namespace modes {

class PlainBatchSink : public BatchSink {
  public:
    explicit PlainBatchSink(std::FILE* messages = stderr) : messages_(messages) {}

    bool GoOn() override { return true; }
    int Convert(const std::string& fileLine, const ConversionPass& pass) override;
    bool AgreeToSplitLinks(const std::string&, unsigned otherNames) override { return otherNames == 0; }
    void BurnStarted(tools::BookBurn&) override {}
    void Wait(tools::ParallelRuns& runs) override { runs.WaitForChange(100); }
    void BurnEnded(tools::BookBurn& burn, const tools::BurnOutcome& outcome) override;
    void CannotWrite(const std::string& path, const std::string& reason) override;
    void HtmlKept(const std::string&) override {}

  private:
    std::FILE* messages_;
};

} // namespace modes
