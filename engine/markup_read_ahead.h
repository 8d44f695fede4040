// Reads the hOCR and ALTO files of a run ahead of the script writer, on a few
// threads of its own, so that parsing (most of a conversion's work) uses every
// core the process may run on while the script is still written strictly in
// file order, byte for byte as a reading in place writes it. Memory stays
// bounded whatever the project's size: only a few files are read ahead, and a
// reader waits while more than a few megabytes of its file are not yet written.
#pragma once

#include "engine/ocr_format.h"
#include "engine/ocr_page_builder.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class MarkupReadAhead {
  public:
    // paths: the run's files in order; resolution: as OcrFileContext takes it;
    // threads: how many files are read at once (at least one).
    MarkupReadAhead(std::vector<std::string> paths, int resolution, int threads);
    ~MarkupReadAhead(); // the readers stop where they are
    MarkupReadAhead(const MarkupReadAhead&) = delete;
    MarkupReadAhead& operator=(const MarkupReadAhead&) = delete;

    // One thread asks about the files in order, each file once: its format (as
    // OcrFormatOfFile tells it), then for a markup file its replay into the
    // context (the reader's result; where the run must stop, context.stopped is
    // set and the result is that of the pages before), then Done.
    OcrFormat Format(std::size_t index);
    bool Replay(std::size_t index, OcrFileContext& context);
    void Done(std::size_t index);

  private:
    class Log;
    struct Slot {
        std::size_t index = SIZE_MAX;
        bool formatKnown = false, finished = false, ok = false;
        bool abandoned = false; // done with before it was read to its end
        OcrFormat format = OcrFormat::kWorkFile;
        std::deque<std::vector<char>> records;
        std::size_t pending = 0; // bytes of records not yet replayed
    };

    void Read();
    Slot& SlotOf(std::size_t index) { return slots_[index % slots_.size()]; }

    const std::vector<std::string> paths_;
    const int resolution_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Slot> slots_; // files in flight: next_ - head_ <= slots_.size()
    std::size_t next_ = 0;    // the first file no reader has taken
    std::size_t head_ = 0;    // the first file not yet done
    std::atomic<bool> cancelled_ = false;
    std::vector<std::thread> readers_;
};

// How many threads a run should read with: the cores this process may run on,
// at most four.
int MarkupReadingThreads();

} // namespace engine
