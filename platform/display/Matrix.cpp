/*
 * Builds scaling and rotation on concat, so each acts after what the matrix already does: scaling
 * by 2 after moving by 5 leaves tx at 10.
 */
#include "platform/display/Matrix.h"

#include <cmath>

namespace platform {

void Matrix::concat(const Matrix& o) {
    // Built aside because the components need the old values, also when o is this matrix.
    Matrix r(a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
             tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty);
    *this = r;
}

void Matrix::translate(float dx, float dy) {
    tx += dx;
    ty += dy;
}

void Matrix::scale(float sx, float sy) {
    concat(Matrix(sx, 0, 0, sy, 0, 0));
}

void Matrix::rotate(float radians) {
    float cs = std::cos(radians), sn = std::sin(radians);
    concat(Matrix(cs, sn, -sn, cs, 0, 0));
}

void Matrix::invert() {
    float det = a * d - b * c;
    if (det == 0 || !std::isfinite(det))
        return;
    Matrix r(d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det);
    *this = r;
}

}  // namespace platform
