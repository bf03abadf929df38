/*
 * Plain value arithmetic on float pairs; the operators return new points and leave their operands
 * alone.
 */
#pragma once

#include <cmath>

namespace platform {

// A position or a vector in some display space.
struct Point {
    float x = 0;
    float y = 0;

    Point() = default;
    Point(float px, float py) : x(px), y(py) {}

    float length() const { return std::hypot(x, y); }
    Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    Point operator*(float f) const { return {x * f, y * f}; }
    bool operator==(const Point& o) const = default;

    static float distance(const Point& a, const Point& b) { return (a - b).length(); }
    // f is the weight of a, not of b: 1 gives a and 0 gives b, so a = (10, 0), b = (0, 0) and f =
    // 0.25 give (2.5, 0).
    static Point interpolate(const Point& a, const Point& b, float f) { return b + (a - b) * f; }
};

}  // namespace platform
