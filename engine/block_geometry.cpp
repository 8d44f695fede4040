#include "engine/block_geometry.h"

#include <algorithm>

namespace engine {
namespace {

// `box` points at the line's first box; lineCount is the number of lines of the block.
void RepairLine(LineRecord& line, CharBox* box, std::size_t lineIndex, std::size_t lineCount,
                const CharBox& blockRect) {
    const std::size_t count = line.count;

    // A line without a rectangle takes the extent of its boxes; without any
    // vertical extent, an equal share of the block's height by its position.
    if (line.left == 0 && line.right == 0) {
        uint16_t l, t, r, b;
        if (box[0].Empty()) {
            l = blockRect.left;
            r = static_cast<uint16_t>(blockRect.left + 1);
            t = b = 0;
        } else {
            l = box[0].left, t = box[0].top, r = box[0].right, b = box[0].bottom;
        }
        for (std::size_t k = 1; k < count; ++k) {
            if (box[k].Empty()) continue;
            t = std::min(t, box[k].top);
            b = std::max(b, box[k].bottom);
            r = box[k].right;
        }
        if (t == 0 || b == 0) {
            int h = (static_cast<int>(blockRect.bottom) - static_cast<int>(blockRect.top)) /
                    static_cast<int>(lineCount);
            if (h == 0) h = 1;
            int top = Wrap32(blockRect.top + static_cast<int64_t>(h) * static_cast<int64_t>(lineIndex));
            t = Low16(top);
            b = Low16(Wrap32(static_cast<int64_t>(top) + h));
        }
        line.left = l, line.top = t, line.right = r, line.bottom = b;
    }

    // The separator's box sits at the right end of the line.
    if (box[count - 1].Empty())
        box[count - 1] = {static_cast<uint16_t>(line.right - 1), line.top, line.right, line.bottom};

    // Runs of missing boxes share the gap up to the next known box.
    std::size_t runStart = 0;
    bool inRun = false;
    for (std::size_t j = 0; j < count; ++j) {
        if (box[j].Empty()) {
            if (!inRun) runStart = j, inRun = true;
            continue;
        }
        if (!inRun) continue;
        inRun = false;
        std::size_t n = runStart;
        if (n == 0) {
            box[0] = {line.left, line.top, static_cast<uint16_t>(line.left + 1), line.bottom};
            n = 1;
        }
        if (j < n + 1) continue;
        int w =
            (static_cast<int>(box[j].left) - static_cast<int>(box[n - 1].right)) / static_cast<int>(j - n);
        if (w < 0) w = 0;
        if (w == 0) w = 1;
        for (std::size_t k = n; k < j; ++k) {
            const CharBox& prev = box[k - 1];
            box[k] = {prev.right, prev.top, Low16(prev.right + w), prev.bottom};
        }
    }
}

} // namespace

void RepairBlockGeometry(std::size_t textSize, std::span<CharBox> boxes, std::span<LineRecord> lines,
                         const CharBox& blockRect) {
    // Lines own consecutive runs of the block text; a count that runs past the
    // text is cut back so that no line reaches beyond it.
    std::size_t available = textSize;
    for (LineRecord& line : lines) {
        line.count = static_cast<uint32_t>(std::min<std::size_t>(line.count, available));
        available -= line.count;
    }
    std::size_t firstBox = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].count == 0) continue;
        RepairLine(lines[i], boxes.data() + firstBox, i, lines.size(), blockRect);
        firstBox += lines[i].count;
    }
}

} // namespace engine
