#include "engine/frf_stream.h"

#include "engine/codepage.h"
#include "engine/regular_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace engine {
namespace {

class FileSource : public FrfSource {
  public:
    // A work file is read whole in one or two system calls (the stream's own
    // buffer refills from this one).
    FileSource(std::FILE* file, int64_t size) : file_(file), size_(size), buffer_(new char[kBufferSize]) {
        std::setvbuf(file_, buffer_.get(), _IOFBF, kBufferSize);
    }
    ~FileSource() override { std::fclose(file_); }
    std::size_t Read(uint8_t* dest, std::size_t n) override { return std::fread(dest, 1, n, file_); }
    bool Seek(int64_t offset) override {
        std::clearerr(file_);
        return fseeko(file_, static_cast<off_t>(offset), SEEK_SET) == 0;
    }
    int64_t Size() const override { return size_; }
    // pread leaves the descriptor's offset, and so the stdio stream, alone.
    std::size_t ReadAt(int64_t offset, uint8_t* dest, std::size_t n) const override {
        std::size_t got = 0;
        while (got < n) {
            ssize_t r = pread(fileno(file_), dest + got, n - got,
                              static_cast<off_t>(offset) + static_cast<off_t>(got));
            if (r > 0) {
                got += static_cast<std::size_t>(r);
                continue;
            }
            if (r < 0 && errno == EINTR) continue;
            break;
        }
        return got;
    }

  private:
    static constexpr std::size_t kBufferSize = 64 * 1024;
    std::FILE* file_;
    int64_t size_;
    std::unique_ptr<char[]> buffer_; // closed with the file, in the destructor's body
};

class MemorySource : public FrfSource {
  public:
    explicit MemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    std::size_t Read(uint8_t* dest, std::size_t n) override {
        std::size_t take = std::min(n, bytes_.size() - offset_);
        if (take > 0) std::memcpy(dest, bytes_.data() + offset_, take);
        offset_ += take;
        return take;
    }
    bool Seek(int64_t offset) override {
        if (offset < 0) return false;
        offset_ = std::min(static_cast<std::size_t>(offset), bytes_.size());
        return true;
    }
    int64_t Size() const override { return static_cast<int64_t>(bytes_.size()); }
    std::size_t ReadAt(int64_t offset, uint8_t* dest, std::size_t n) const override {
        if (offset < 0 || static_cast<uint64_t>(offset) >= bytes_.size()) return 0;
        const std::size_t from = static_cast<std::size_t>(offset);
        const std::size_t take = std::min(n, bytes_.size() - from);
        std::memcpy(dest, bytes_.data() + from, take);
        return take;
    }

  private:
    std::span<const uint8_t> bytes_;
    std::size_t offset_ = 0;
};

} // namespace

bool FrfStream::Open(const std::string& path) {
    Close();
    // Only regular files: a folder opens but cannot be read, a FIFO would block
    // and a device has no end.
    int64_t size = 0;
    std::FILE* file = OpenRegularFile(path, &size);
    if (file == nullptr) return false;
    return Start(std::make_unique<FileSource>(file, size));
}

bool FrfStream::OpenMemory(std::span<const uint8_t> bytes) {
    Close();
    return Start(std::make_unique<MemorySource>(bytes));
}

bool FrfStream::Start(std::unique_ptr<FrfSource> source) {
    source_ = std::move(source);
    fileSize_ = source_->Size();
    buffer_.assign(kBufferSize, 0);
    openFailed_ = false;
    return true;
}

void FrfStream::Close() {
    source_.reset();
    buffer_.clear();
    buffer_.shrink_to_fit();
    openFailed_ = true;
    atEnd_ = false;
    pushPending_ = pushServed_ = bufferPos_ = bufferFill_ = 0;
    position_ = 0;
    lastRead_ = -1;
    fileSize_ = 0;
    wide_.clear();
}

bool FrfStream::Refill() {
    bufferPos_ = 0;
    bufferFill_ = source_->Read(buffer_.data(), kBufferSize);
    if (bufferFill_ == 0) atEnd_ = true;
    return bufferFill_ != 0;
}

bool FrfStream::Read(void* dest, std::size_t n) {
    if (openFailed_ || atEnd_ || n == 0) return false;
    lastRead_ = position_;
    auto* out = static_cast<uint8_t*>(dest);

    // A skip past the end consumes the rest and fails, as running into the end would,
    // without refilling the buffer over and over.
    if (out == nullptr && n > static_cast<uint64_t>(Remaining())) {
        position_ = std::max(position_, fileSize_);
        pushPending_ = 0;
        bufferPos_ = bufferFill_ = 0;
        atEnd_ = true;
        return false;
    }
    while (n > 0) {
        if (pushPending_ > 0) {
            std::size_t take = std::min(n, pushPending_);
            if (out != nullptr) {
                std::memcpy(out, pushback_ + pushServed_, take);
                out += take;
            }
            pushServed_ += take;
            pushPending_ -= take;
            position_ += static_cast<int64_t>(take);
            n -= take;
            continue;
        }
        if (bufferPos_ == bufferFill_) {
            // A long skip with nothing buffered moves the source instead of reading through it.
            if (out == nullptr && n >= kBufferSize && source_->Seek(position_ + static_cast<int64_t>(n))) {
                position_ += static_cast<int64_t>(n);
                bufferPos_ = bufferFill_ = 0;
                return true;
            }
            if (!Refill()) return false;
        }
        std::size_t take = std::min(n, bufferFill_ - bufferPos_);
        if (out != nullptr) {
            std::memcpy(out, buffer_.data() + bufferPos_, take);
            out += take;
        }
        bufferPos_ += take;
        position_ += static_cast<int64_t>(take);
        n -= take;
    }
    return true;
}

void FrfStream::SkipRecords(uint64_t size, uint64_t count) {
    if (size == 0 || count == 0) return;
    uint64_t available = static_cast<uint64_t>(Remaining());
    uint64_t whole = available / size;
    if (count <= whole) {
        Skip(size * count);
        return;
    }
    // The skips that still fit succeed; the next one starts there and runs into the end.
    if (whole > 0) Skip(size * whole);
    Skip(size);
}

bool FrfStream::ReadByteString(std::string& field, std::size_t n) {
    field.assign(n, '\0');
    if (!Read(field.data(), n)) {
        field.clear();
        return false;
    }
    return true;
}

std::size_t FrfStream::ReadWideText(std::string* field, std::size_t capacity, uint64_t n) {
    wide_.clear();
    if (field != nullptr) field->clear();
    if (n == 0) return capacity > 0 ? 1 : 0;
    // Every unit before a terminator takes at least one byte of the field.
    if (capacity == 0 || n >= capacity) return 0;
    std::vector<uint8_t>& bytes = wideBytes_;
    bytes.resize(static_cast<std::size_t>(n) * 2);
    if (!Read(bytes.data(), bytes.size())) return 0;
    wide_.resize(static_cast<std::size_t>(n));
    char16_t* units = wide_.data();
    for (std::size_t i = 0; i < wide_.size(); ++i) {
        auto unit = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        if (unit == 0x00AC) unit = 0x01;
        if (unit == 0x2028) unit = 0x02;
        units[i] = unit;
    }
    if (field != nullptr) return Utf16ToAnsiField(wide_, *field, capacity);
    // Only whether the narrow form fits: no unit takes more than three bytes, so
    // only long texts need measuring.
    if (3 * n < capacity) return 1;
    return Utf8Length(wide_) + 1 <= capacity ? 1 : 0;
}

void FrfStream::PushBack(const uint8_t* bytes, std::size_t n) {
    n = std::min(n, kPushbackSize);
    std::memcpy(pushback_, bytes, n);
    pushPending_ = n;
    pushServed_ = 0;
    position_ -= static_cast<int64_t>(n);
}

void FrfStream::Seek(int64_t offset) {
    if (openFailed_) return;
    if (offset < 0) offset = 0;
    source_->Seek(offset);
    bufferPos_ = bufferFill_ = 0;
    pushPending_ = pushServed_ = 0;
    position_ = offset;
    lastRead_ = offset;
}

std::size_t FrfStream::PeekAt(int64_t offset, uint8_t* dest, std::size_t n) const {
    if (openFailed_ || offset < 0 || n == 0) return 0;
    return source_->ReadAt(offset, dest, n);
}

} // namespace engine
