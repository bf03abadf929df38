/*
 * Box arithmetic done on edges and turned back into position and size; the overlap test is built
 * on the intersection, so the two agree.
 */
#include "platform/display/Rectangle.h"

#include <algorithm>

namespace platform {

bool Rectangle::intersects(const Rectangle& o) const {
    return !intersection(o).isEmpty();
}

Rectangle Rectangle::intersection(const Rectangle& o) const {
    float l = std::max(x, o.x);
    float t = std::max(y, o.y);
    float r = std::min(right(), o.right());
    float b = std::min(bottom(), o.bottom());
    // Boxes that only share an edge count as apart: 0..10 against 10..20 gives l = r = 10, hence
    // the empty box.
    if (r <= l || b <= t)
        return {};
    return {l, t, r - l, b - t};
}

Rectangle Rectangle::unionWith(const Rectangle& o) const {
    // Without this, an empty box at the origin would stretch the union of a box at 50, 50 back to
    // 0, 0.
    if (isEmpty())
        return o;
    if (o.isEmpty())
        return *this;
    float l = std::min(x, o.x);
    float t = std::min(y, o.y);
    return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
}

Rectangle Rectangle::around(const Point* points, int count) {
    if (count <= 0)
        return {};
    // Starting from the first point, not from zero, keeps the origin out of the box.
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace platform
