// The buffered little-endian reader of one work file: a 16,000-byte read-ahead
// buffer over a file or a block of memory, a small pushback area, skips and
// seeks, and the offsets that diagnostics print.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Where the bytes come from: a file on disk or a block of memory.
class FrfSource {
  public:
    virtual ~FrfSource() = default;
    // Up to n bytes into dest; 0 at the end.
    virtual std::size_t Read(uint8_t* dest, std::size_t n) = 0;
    virtual bool Seek(int64_t offset) = 0;
    virtual int64_t Size() const = 0;
    // Up to n bytes from an absolute offset into dest, leaving the reading
    // position where it is; 0 at or past the end.
    virtual std::size_t ReadAt(int64_t offset, uint8_t* dest, std::size_t n) const = 0;
};

class FrfStream {
  public:
    static constexpr std::size_t kBufferSize = 16000;
    static constexpr std::size_t kPushbackSize = 100;

    FrfStream() = default;
    FrfStream(const FrfStream&) = delete;
    FrfStream& operator=(const FrfStream&) = delete;

    // Opens a regular file for binary reading; false (and OpenFailed) otherwise.
    bool Open(const std::string& path);
    // Reads from memory that must outlive the stream.
    bool OpenMemory(std::span<const uint8_t> bytes);
    void Close();

    // The next n bytes into dest, or skipped when dest is null. Fails at once,
    // changing nothing, when the stream is not open, already at its end, or n is 0.
    bool Read(void* dest, std::size_t n);
    bool Skip(uint64_t n) { return Read(nullptr, n); }
    // Skips count records of size bytes as count separate skips would, but in one step.
    void SkipRecords(uint64_t size, uint64_t count);
    bool ReadU8(uint8_t& value) { return ReadSmall(&value, 1); }
    bool ReadU16(uint16_t& value) {
        uint8_t bytes[2];
        if (!ReadSmall(bytes, 2)) return false;
        value = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
        return true;
    }
    bool ReadU32(uint32_t& value) {
        uint8_t bytes[4];
        if (!ReadSmall(bytes, 4)) return false;
        value = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
        return true;
    }
    // Reads count consecutive u16 fields exactly as that many ReadU16 calls would
    // (after a failure the later fields stay unread), in one step when the buffer
    // holds them all.
    bool ReadU16s(uint16_t* values, std::size_t count) {
        const std::size_t n = 2 * count;
        if (count == 0 || pushPending_ != 0 || atEnd_ || openFailed_ || bufferFill_ - bufferPos_ < n) {
            for (std::size_t i = 0; i < count; ++i)
                if (!ReadU16(values[i])) return false;
            return true;
        }
        const uint8_t* bytes = buffer_.data() + bufferPos_;
        for (std::size_t i = 0; i < count; ++i)
            values[i] = static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        lastRead_ = position_ + static_cast<int64_t>(n - 2);
        bufferPos_ += n;
        position_ += static_cast<int64_t>(n);
        return true;
    }
    // n single bytes as a text.
    bool ReadByteString(std::string& field, std::size_t n);
    // n UTF-16LE units; U+00AC becomes 0x01 and U+2028 becomes 0x02. The units stay
    // in WideText(); their narrow form goes into field (capacity bytes including the
    // terminator). Returns the bytes written including the terminator, or 0 when a
    // read failed or the text does not fit; a count that cannot fit fails unread.
    // No units (n = 0) is the empty text.
    // With a null field the text is only checked to fit: 1 when it does, else 0.
    std::size_t ReadWideText(std::string* field, std::size_t capacity, uint64_t n);
    std::size_t ReadWideText(std::string& field, std::size_t capacity, uint64_t n) {
        return ReadWideText(&field, capacity, n);
    }
    const std::u16string& WideText() const { return wide_; }

    // Gives bytes back (at most kPushbackSize); the next reads serve them first.
    void PushBack(const uint8_t* bytes, std::size_t n);
    // Moves to an absolute offset; the end state stays as it is.
    void Seek(int64_t offset);
    // Up to n bytes from an absolute offset, for diagnostics: the stream's
    // position, last read position, buffer and end state do not change.
    std::size_t PeekAt(int64_t offset, uint8_t* dest, std::size_t n) const;

    int64_t Position() const { return position_; }
    int64_t LastReadPosition() const { return lastRead_; }
    int64_t FileSize() const { return fileSize_; }
    int64_t Remaining() const { return fileSize_ > position_ ? fileSize_ - position_ : 0; }
    bool OpenFailed() const { return openFailed_; }
    bool AtEnd() const { return atEnd_; }

  private:
    // A field of a few bytes straight from the buffer when the buffer holds it all,
    // as Read would take it; everything else goes through Read. The parsers read
    // most fields this way, a character box alone being four of them.
    bool ReadSmall(uint8_t* dest, std::size_t n) {
        if (pushPending_ != 0 || atEnd_ || openFailed_ || bufferFill_ - bufferPos_ < n) return Read(dest, n);
        std::memcpy(dest, buffer_.data() + bufferPos_, n);
        lastRead_ = position_;
        bufferPos_ += n;
        position_ += static_cast<int64_t>(n);
        return true;
    }
    bool Start(std::unique_ptr<FrfSource> source);
    bool Refill();

    std::unique_ptr<FrfSource> source_;
    bool openFailed_ = true;
    bool atEnd_ = false;
    std::vector<uint8_t> buffer_;
    std::vector<uint8_t> wideBytes_; // raw bytes of the last wide text, kept to reuse its storage
    uint8_t pushback_[kPushbackSize] = {};
    std::size_t pushPending_ = 0;
    std::size_t pushServed_ = 0;
    std::size_t bufferPos_ = 0;
    std::size_t bufferFill_ = 0;
    int64_t position_ = 0;
    int64_t lastRead_ = -1;
    int64_t fileSize_ = 0;
    std::u16string wide_;
};

} // namespace engine
