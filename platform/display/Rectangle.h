#pragma once

#include "platform/display/Point.h"

namespace platform {

// An axis-aligned box: the bounds of display objects, texture regions, clips.
struct Rectangle {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    Rectangle() = default;
    Rectangle(float px, float py, float w, float h) : x(px), y(py), width(w), height(h) {}

    float left() const { return x; }
    float top() const { return y; }
    float right() const { return x + width; }
    float bottom() const { return y + height; }
    Point topLeft() const { return {x, y}; }
    Point bottomRight() const { return {right(), bottom()}; }
    bool isEmpty() const { return width <= 0 || height <= 0; }

    bool contains(float px, float py) const { return px >= x && py >= y && px < right() && py < bottom(); }
    bool containsPoint(const Point& p) const { return contains(p.x, p.y); }
    bool intersects(const Rectangle& o) const;
    // The common part; empty (all zero) when the two do not overlap.
    Rectangle intersection(const Rectangle& o) const;
    // The smallest box holding both; an empty box takes no part.
    Rectangle unionWith(const Rectangle& o) const;
    // The box around a set of points.
    static Rectangle around(const Point* points, int count);

    bool operator==(const Rectangle& o) const = default;
};

}  // namespace platform
