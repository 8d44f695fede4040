#include "engine/markup_read_ahead.h"

#include "engine/alto_reader.h"
#include "engine/hocr_reader.h"
#include "engine/ocr_page_log.h"

#include <libxml/parser.h>
#include <sched.h>

#include <algorithm>

namespace engine {
namespace {

// The records of one file that may wait for the writer before its reader waits too.
constexpr std::size_t kMaxPendingBytes = 2 * 1024 * 1024;

} // namespace

// A reader's log: its records go to the slot of the file being read.
class MarkupReadAhead::Log : public OcrPageLog {
  public:
    explicit Log(MarkupReadAhead& owner) : owner_(owner) {}
    void Start(Slot& slot) {
        slot_ = &slot;
        Reset();
    }

  protected:
    bool HandOn(std::vector<char>& records) override {
        std::unique_lock lock(owner_.mutex_);
        slot_->pending += records.size();
        slot_->records.push_back(std::move(records));
        records = std::vector<char>();
        owner_.changed_.notify_all();
        owner_.changed_.wait(lock, [&] {
            return owner_.cancelled_ || slot_->abandoned || slot_->pending <= kMaxPendingBytes;
        });
        return !owner_.cancelled_ && !slot_->abandoned;
    }

  private:
    MarkupReadAhead& owner_;
    Slot* slot_ = nullptr;
};

int MarkupReadingThreads() {
    cpu_set_t set;
    CPU_ZERO(&set);
    int cores = 1;
    if (sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
    return std::clamp(cores, 1, 4);
}

MarkupReadAhead::MarkupReadAhead(std::vector<std::string> paths, int resolution, int threads)
    : paths_(std::move(paths)), resolution_(resolution) {
    threads = std::max(threads, 1);
    // A few files ahead of the writer per reader keep every reader busy.
    slots_.resize(static_cast<std::size_t>(4 * threads + 2));
    xmlInitParser(); // once, before the readers start
    for (int i = 0; i < threads; ++i) readers_.emplace_back([this] { Read(); });
}

MarkupReadAhead::~MarkupReadAhead() {
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
    }
    changed_.notify_all();
    for (std::thread& reader : readers_) reader.join();
}

void MarkupReadAhead::Read() {
    Log log(*this);
    for (;;) {
        std::size_t index = 0;
        Slot* slot = nullptr;
        {
            std::unique_lock lock(mutex_);
            // The slot is taken once its earlier file is done and its reader has left it.
            changed_.wait(lock, [&] {
                return cancelled_ || next_ >= paths_.size() ||
                       (next_ < head_ + slots_.size() &&
                        (SlotOf(next_).index == SIZE_MAX || SlotOf(next_).finished));
            });
            if (cancelled_ || next_ >= paths_.size()) return;
            index = next_++;
            slot = &SlotOf(index);
            *slot = Slot();
            slot->index = index;
        }
        const std::string& path = paths_[index];
        const OcrFormat format = OcrFormatOfFile(path);
        {
            std::lock_guard lock(mutex_);
            slot->format = format;
            slot->formatKnown = true;
        }
        changed_.notify_all();
        bool ok = false;
        if (format != OcrFormat::kWorkFile) {
            log.Start(*slot);
            OcrFileContext context;
            context.log = &log;
            context.resolution = resolution_;
            context.problem = [&](const std::string& what) { log.Problem(what); };
            context.cancel = &cancelled_;
            ok = format == OcrFormat::kAlto ? ReadAltoFile(path, context) : ReadHocrFile(path, context);
            log.Publish();
        }
        {
            std::lock_guard lock(mutex_);
            slot->ok = ok;
            slot->finished = true;
        }
        changed_.notify_all();
    }
}

OcrFormat MarkupReadAhead::Format(std::size_t index) {
    std::unique_lock lock(mutex_);
    Slot& slot = SlotOf(index);
    changed_.wait(lock, [&] { return slot.index == index && slot.formatKnown; });
    return slot.format;
}

bool MarkupReadAhead::Replay(std::size_t index, OcrFileContext& context) {
    std::unique_lock lock(mutex_);
    Slot& slot = SlotOf(index);
    for (;;) {
        changed_.wait(lock, [&] { return slot.index == index && (!slot.records.empty() || slot.finished); });
        if (slot.records.empty()) return slot.ok;
        std::vector<char> records = std::move(slot.records.front());
        slot.records.pop_front();
        slot.pending -= records.size();
        changed_.notify_all();
        lock.unlock();
        const bool go = ReplayOcrPageLog(records, context);
        lock.lock();
        if (!go) return !context.failed; // the run stops: the result as far as it was read
    }
}

void MarkupReadAhead::Done(std::size_t index) {
    {
        std::lock_guard lock(mutex_);
        head_ = std::max(head_, index + 1);
        // A file left before its end (the run stops) is not read further.
        Slot& slot = SlotOf(index);
        if (slot.index == index) {
            slot.abandoned = true;
            slot.records.clear();
            slot.pending = 0;
        }
    }
    changed_.notify_all();
}

} // namespace engine
