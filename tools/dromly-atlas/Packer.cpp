/*
 * Sorts indices instead of the rectangles themselves, so packers can place in one order and report
 * in another.
 */
#include "Packer.h"

#include <algorithm>
#include <numeric>

namespace tools {

std::vector<std::size_t> Packer::placingOrder(const std::vector<Rect>& sizes, bool byHeight) {
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // By longest side, 10x50 goes before 40x40; by height too.
        auto key = [&](const Rect& r) { return byHeight ? r.height : std::max(r.width, r.height); };
        return key(sizes[a]) > key(sizes[b]);
    });
    return order;
}

}  // namespace tools
