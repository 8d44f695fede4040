// The geometry of a text block as the work files give it: a box per character
// and a rectangle per line, and the repair of what they leave out (lines
// without rectangles, characters without boxes), so that every unit of the
// block's text stands on a box before any writer sees it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {

struct CharBox {
    uint16_t left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
};

// One text line of a block: its rectangle and the number of block-text units
// (and boxes) it owns, separator included.
struct LineRecord {
    uint16_t left, top, right, bottom;
    uint32_t count;
};

// Control units inside block text.
constexpr char16_t kHyphenMark = 1;
constexpr char16_t kLineBreak = 2;

// The low 16 bits of a coordinate, as the line and block records keep them.
inline uint16_t Low16(int value) {
    return static_cast<uint16_t>(static_cast<uint32_t>(value));
}

// 32-bit arithmetic that wraps instead of overflowing: a damaged work file can
// give a page height anywhere in the int range.
inline int Wrap32(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// Repairs the lines of a block of `textSize` units standing in `blockRect`:
// line counts that run past the text are cut back, a line without a rectangle
// takes its boxes' extent (or a share of the block), and missing boxes are
// filled in. `boxes` must hold at least textSize + 1 boxes.
void RepairBlockGeometry(std::size_t textSize, std::span<CharBox> boxes, std::span<LineRecord> lines,
                         const CharBox& blockRect);

} // namespace engine
