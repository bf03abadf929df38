/*
 * Fills the bin left to right in rows, tallest pieces first, opening a new row below when the
 * width runs out.
 */
#include "ShelfPacker.h"

#include <algorithm>

namespace tools {

std::optional<std::vector<Rect>> ShelfPacker::pack(const std::vector<Rect>& sizes, int binWidth,
                                                   int binHeight) const {
    std::vector<Rect> placed(sizes.size());
    int x = 0, y = 0, shelfHeight = 0;
    for (std::size_t index : placingOrder(sizes, true)) {
        const Rect& size = sizes[index];
        if (size.width > binWidth)
            return std::nullopt;
        // In a bin 100 wide, 60x40 then 50x30 would reach 110, so the second starts a row at y =
        // 40.
        if (x + size.width > binWidth) {
            y += shelfHeight;
            x = 0;
            shelfHeight = 0;
        }
        if (y + size.height > binHeight)
            return std::nullopt;
        placed[index] = {x, y, size.width, size.height};
        x += size.width;
        shelfHeight = std::max(shelfHeight, size.height);
    }
    return placed;
}

}  // namespace tools
