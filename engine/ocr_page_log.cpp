/*
 * Serializes the builder's page calls into one byte buffer as tagged records in native layout. The
 * buffer goes to HandOn at each page end and whenever a block pushes it past kHandOnSize.
 * ReplayOcrPageLog walks the same layout and makes the matching StartOcrPage, SkipOcrPage,
 * WriteOcrBlock, EndOcrPage and problem calls. Once HandOn refuses, the log is cancelled: pages
 * and blocks are no longer recorded, and anything still put is discarded at the next Publish.
 */
#include "engine/ocr_page_log.h"

#include <cstdint>
#include <cstring>

namespace engine {
namespace {

enum Record : uint8_t { kBeginPage, kSkipPage, kBlock, kEndPage, kProblem };

// Reads records in the order they were put; the bytes were written by this
// program in this run, so they are trusted to be complete.
class Reader {
  public:
    explicit Reader(std::span<const char> bytes) : at_(bytes.data()), end_(bytes.data() + bytes.size()) {}
    bool AtEnd() const { return at_ >= end_; }
    // memcpy reads values at any alignment, since records are packed without padding.
    template <typename T> T Get() {
        T value;
        std::memcpy(&value, at_, sizeof value);
        at_ += sizeof value;
        return value;
    }
    template <typename T> void GetArray(T* out, std::size_t n) {
        std::memcpy(out, at_, n * sizeof(T));
        at_ += n * sizeof(T);
    }
    std::string Text() {
        const auto n = Get<uint32_t>();
        std::string text(at_, n);
        at_ += n;
        return text;
    }
    // The flag and the box are always both present, matching putRect, which writes a zero box when
    // there is none.
    std::optional<OcrBox> Rect() {
        const bool has = Get<uint8_t>() != 0;
        const OcrBox box = Get<OcrBox>();
        return has ? std::optional<OcrBox>(box) : std::nullopt;
    }

  private:
    const char* at_;
    const char* end_;
};

} // namespace

// Appends the raw bytes of the value; record tags take one byte because Record is based on
// uint8_t.
template <typename T> void OcrPageLog::Put(const T& value) {
    const std::size_t at = records_.size();
    records_.resize(at + sizeof value);
    std::memcpy(records_.data() + at, &value, sizeof value);
}

void OcrPageLog::PutText(std::string_view text) {
    Put(static_cast<uint32_t>(text.size()));
    records_.insert(records_.end(), text.begin(), text.end());
}

// Layout: tag, then width and height as int32, then the image name as a uint32 length followed by
// its bytes.
bool OcrPageLog::BeginPage(int width, int height, const std::string& imageName) {
    if (cancelled_) return false;
    Put(kBeginPage);
    Put(static_cast<int32_t>(width));
    Put(static_cast<int32_t>(height));
    PutText(imageName);
    return true;
}

void OcrPageLog::SkipPage() {
    Put(kSkipPage);
}

void OcrPageLog::Block(std::u16string_view text, std::span<const OcrBox> boxes,
                       std::span<const OcrLine> lines, std::optional<OcrBox> rect) {
    // Layout: tag, rectangle (flag byte and box), a uint32 unit count and the UTF-16 units, a
    // uint32 box count and the boxes, then a uint32 line count and, per line, a rectangle and a
    // uint64 unit count. The size below adds exactly these.
    if (cancelled_) return;
    // One resize for the whole block: its records are copied in place.
    const std::size_t size = 1 + 1 + sizeof(OcrBox) + 3 * sizeof(uint32_t) + text.size() * sizeof(char16_t) +
                             boxes.size() * sizeof(OcrBox) +
                             lines.size() * (1 + sizeof(OcrBox) + sizeof(uint64_t));
    const std::size_t start = records_.size();
    records_.resize(start + size);
    char* out = records_.data() + start;
    auto put = [&](const void* bytes, std::size_t n) {
        std::memcpy(out, bytes, n);
        out += n;
    };
    auto putRect = [&](const std::optional<OcrBox>& r) {
        const uint8_t has = r.has_value() ? 1 : 0;
        const OcrBox box = r.value_or(OcrBox{});
        put(&has, 1);
        put(&box, sizeof box);
    };
    const uint8_t tag = kBlock;
    put(&tag, 1);
    putRect(rect);
    const auto units = static_cast<uint32_t>(text.size()), boxCount = static_cast<uint32_t>(boxes.size()),
               lineCount = static_cast<uint32_t>(lines.size());
    put(&units, sizeof units);
    put(text.data(), text.size() * sizeof(char16_t));
    put(&boxCount, sizeof boxCount);
    put(boxes.data(), boxes.size() * sizeof(OcrBox));
    put(&lineCount, sizeof lineCount);
    for (const OcrLine& line : lines) {
        putRect(line.rect);
        const auto n = static_cast<uint64_t>(line.units);
        put(&n, sizeof n);
    }
    // Large pages are handed on in parts; EndPage always publishes.
    if (records_.size() >= kHandOnSize) Publish();
}

void OcrPageLog::EndPage() {
    Put(kEndPage);
    Publish();
}

void OcrPageLog::Problem(const std::string& what) {
    Put(kProblem);
    PutText(what);
}

void OcrPageLog::Publish() {
    // A cancelled log drops its records. HandOn may take or swap the vector, so it is cleared
    // afterwards either way.
    if (records_.empty() || cancelled_) {
        records_.clear();
        return;
    }
    if (!HandOn(records_)) cancelled_ = true;
    records_.clear();
}

bool ReplayOcrPageLog(std::span<const char> records, OcrFileContext& context) {
    Reader in(records);
    std::u16string text;
    std::vector<OcrBox> boxes;
    std::vector<OcrLine> lines;
    while (!in.AtEnd()) {
        switch (in.Get<uint8_t>()) {
        case kBeginPage: {
            // Width and height are read in their own statements because the evaluation order of
            // call arguments is unspecified, and in.Text() must be read after them.
            const auto width = in.Get<int32_t>();
            const auto height = in.Get<int32_t>();
            if (!StartOcrPage(context, width, height, in.Text())) return false;
            break;
        }
        case kSkipPage:
            if (!SkipOcrPage(context)) return false;
            break;
        case kBlock: {
            // The buffers are reused across blocks; each resize sets the count read just before
            // that data.
            const std::optional<OcrBox> rect = in.Rect();
            text.resize(in.Get<uint32_t>());
            in.GetArray(text.data(), text.size());
            boxes.resize(in.Get<uint32_t>());
            in.GetArray(boxes.data(), boxes.size());
            lines.resize(in.Get<uint32_t>());
            for (OcrLine& line : lines) {
                line.rect = in.Rect();
                line.units = static_cast<std::size_t>(in.Get<uint64_t>());
            }
            WriteOcrBlock(context, text, boxes, lines, rect);
            break;
        }
        case kEndPage:
            EndOcrPage(context);
            break;
        case kProblem:
            // As where the file is read in place: a problem means something was not read.
            context.failed = true;
            if (context.problem) context.problem(in.Text());
            break;
        default:
            return true; // cannot happen: the records are this program's own
        }
    }
    return true;
}

} // namespace engine
