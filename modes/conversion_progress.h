// What one conversion of a project tells whoever shows it: its messages, its
// page count and each page as it goes, and whether to go on.
#pragma once

namespace modes {

class ConversionProgress {
  public:
    virtual ~ConversionProgress() = default;
    // One message of the engine, as one line.
    virtual void Message(const char* text) = 0;
    // The number of work files the pass will go through.
    virtual void PageTotal(int total) = 0;
    // One work file done; false once the person asked to stop.
    virtual bool StepPage() = 0;
};

} // namespace modes
