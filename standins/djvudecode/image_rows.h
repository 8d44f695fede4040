// The decoded page image as the writers see it: its shape, and its rows handed
// out one at a time, so that no writer needs the whole image in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace djvudecode {

enum class PixelKind {
    Bilevel, // packed bits, most significant bit leftmost, 1 = black
    Gray,    // one byte per pixel
    Rgb,     // three bytes per pixel, red first
};

struct ImageShape {
    int width = 0;
    int height = 0;
    PixelKind kind = PixelKind::Gray;
    int dpi = 0; // resolution recorded in the written file

    int Channels() const { return kind == PixelKind::Rgb ? 3 : 1; }
    std::size_t RowSize() const {
        return kind == PixelKind::Bilevel ? (static_cast<std::size_t>(width) + 7) / 8
                                          : static_cast<std::size_t>(width) * Channels();
    }
    // The size of the whole image's samples, as a writer would hold them.
    std::uint64_t SampleBytes() const {
        return std::uint64_t(RowSize()) * static_cast<std::uint64_t>(height);
    }
};

// Hands out the rows of an image top to bottom, or bottom to top when the
// writer asks for that before taking the first row.
class RowSource {
  public:
    explicit RowSource(const ImageShape& shape) : shape_(shape) {}
    virtual ~RowSource() = default;
    RowSource(const RowSource&) = delete;
    RowSource& operator=(const RowSource&) = delete;

    const ImageShape& Shape() const { return shape_; }
    void StartFromBottom() { fromBottom_ = true; }
    // The next row (RowSize() bytes, valid until the next call), or null with
    // Error() set when it cannot be made.
    virtual const std::uint8_t* NextRow() = 0;
    const std::string& Error() const { return error_; }

  protected:
    bool FromBottom() const { return fromBottom_; }
    void SetError(const std::string& error) { error_ = error; }

  private:
    ImageShape shape_;
    bool fromBottom_ = false;
    std::string error_;
};

// A white page: the rows of a blank bilevel image.
class BlankRows : public RowSource {
  public:
    explicit BlankRows(const ImageShape& shape);
    const std::uint8_t* NextRow() override { return row_.data(); }

  private:
    std::basic_string<std::uint8_t> row_;
};

// One row of a bilevel image as gray bytes: 0 for black, 255 for white.
void GrayRow(const std::uint8_t* bits, int width, std::uint8_t* out);
// Gray bytes into packed bits: black (1) where the sample is below `level`.
void ThresholdRow(const std::uint8_t* gray, int width, int level, std::uint8_t* bits);
// Mirrors one row of the shape's kind left to right.
void MirrorRow(const ImageShape& shape, std::uint8_t* row);

} // namespace djvudecode
