#pragma once

#include "platform/display/Point.h"

namespace platform {

// A 2D affine transformation: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Matrix() = default;
    Matrix(float ma, float mb, float mc, float md, float mtx, float mty)
        : a(ma), b(mb), c(mc), d(md), tx(mtx), ty(mty) {}

    void identity() { *this = Matrix(); }
    // Applies o after this transformation.
    void concat(const Matrix& o);
    void translate(float dx, float dy);
    void scale(float sx, float sy);
    void rotate(float radians);
    // Leaves the matrix unchanged when it cannot be inverted.
    void invert();
    Point transformPoint(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Point deltaTransformPoint(const Point& p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }

    bool operator==(const Matrix& o) const = default;
};

}  // namespace platform
