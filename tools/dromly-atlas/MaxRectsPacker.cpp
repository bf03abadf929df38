/*
 * Packs rectangles by keeping a list of free rectangles that may overlap one another. Each piece,
 * largest side first, goes to the top-left corner of the free rectangle it fits most closely, and
 * the list is then cut so that no free rectangle covers a placed piece. That invariant is what
 * keeps placed pieces apart.
 */
#include "MaxRectsPacker.h"

#include <algorithm>
#include <climits>

namespace tools {
namespace {

bool contains(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Strict comparisons: rectangles that merely share an edge do not overlap, so pieces can sit
// flush.
bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Cuts the placed rectangle out of every free rectangle it touches.
void splitFree(std::vector<Rect>& free, const Rect& used) {
    // Up to four strips survive around the used part, each as long as the free rectangle allows.
    // Placing 30x20 in the corner of 100x100 leaves 70x100 on the right and 100x80 below, which
    // share a 70x80 area.
    std::vector<Rect> next;
    for (const Rect& f : free) {
        if (!overlaps(f, used)) {
            next.push_back(f);
            continue;
        }
        if (used.x > f.x)
            next.push_back({f.x, f.y, used.x - f.x, f.height});
        if (used.x + used.width < f.x + f.width)
            next.push_back({used.x + used.width, f.y, f.x + f.width - used.x - used.width, f.height});
        if (used.y > f.y)
            next.push_back({f.x, f.y, f.width, used.y - f.y});
        if (used.y + used.height < f.y + f.height)
            next.push_back({f.x, used.y + used.height, f.width, f.y + f.height - used.y - used.height});
    }
    // Drop free rectangles inside others; they add nothing.
    free.clear();
    for (std::size_t i = 0; i < next.size(); ++i) {
        bool inside = false;
        for (std::size_t j = 0; j < next.size() && !inside; ++j) {
            if (i == j)
                continue;
            bool same = next[j].x == next[i].x && next[j].y == next[i].y && next[j].width == next[i].width &&
                        next[j].height == next[i].height;
            // Equal rectangles contain each other, so only the earliest is kept; a plain
            // containment test would drop them all.
            inside = same ? j < i : contains(next[j], next[i]);
        }
        if (!inside)
            free.push_back(next[i]);
    }
}

}  // namespace

std::optional<std::vector<Rect>> MaxRectsPacker::pack(const std::vector<Rect>& sizes, int binWidth,
                                                      int binHeight) const {
    std::vector<Rect> placed(sizes.size());
    std::vector<Rect> free{{0, 0, binWidth, binHeight}};
    for (std::size_t index : placingOrder(sizes, false)) {
        const Rect& size = sizes[index];
        int bestShort = INT_MAX, bestLong = INT_MAX;
        std::optional<Rect> best;
        for (const Rect& f : free) {
            if (size.width > f.width || size.height > f.height)
                continue;
            int leftW = f.width - size.width, leftH = f.height - size.height;
            int shortSide = std::min(leftW, leftH), longSide = std::max(leftW, leftH);
            // The smaller leftover decides and the larger breaks ties. A 30x20 piece leaves 70 and
            // 5 in 100x25, but 10 and 20 in 40x40, so the first wins with 5.
            if (shortSide < bestShort || (shortSide == bestShort && longSide < bestLong)) {
                bestShort = shortSide;
                bestLong = longSide;
                best = Rect{f.x, f.y, size.width, size.height};
            }
        }
        if (!best)
            return std::nullopt;
        // Stored under the input index, so the result follows `sizes` and not the placing order.
        placed[index] = *best;
        splitFree(free, *best);
    }
    return placed;
}

}  // namespace tools
