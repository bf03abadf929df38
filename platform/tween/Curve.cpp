/*
 * Finds the segment that the progress falls in and blends its two end values with slopes taken
 * from their neighbours (cubic Hermite form). No points give 0, a single point gives itself, and
 * progress outside 0 to 1 stays on the end values.
 */
#include "platform/tween/Curve.h"

#include <algorithm>
#include <cmath>

namespace platform {

double Curve::through(const std::vector<double>& points, double progress) {
    if (points.empty())
        return 0;
    const std::size_t segments = points.size() - 1;
    if (segments == 0)
        return points[0];
    if (progress <= 0)
        return points.front();
    if (progress >= 1)
        return points.back();
    const double scaled = progress * static_cast<double>(segments);
    // For {0, 10, 20} at 0.75, `scaled` is 1.5, so i = 1, u = 0.5 and the result is 15. The `min`
    // keeps `points[i + 1]` in range should rounding lift `scaled` to the segment count.
    const std::size_t i = std::min(segments - 1, static_cast<std::size_t>(std::floor(scaled)));
    const double u = scaled - static_cast<double>(i);
    const double p1 = points[i];
    const double p2 = points[i + 1];
    // Mirrored neighbours at the ends keep the curve from bending away there.
    const double p0 = i > 0 ? points[i - 1] : 2 * p1 - p2;
    const double p3 = i + 2 < points.size() ? points[i + 2] : 2 * p2 - p1;
    const double m1 = (p2 - p0) / 2;
    const double m2 = (p3 - p1) / 2;
    const double u2 = u * u;
    const double u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * p1 + (u3 - 2 * u2 + u) * m1 + (-2 * u3 + 3 * u2) * p2 + (u3 - u2) * m2;
}

}  // namespace platform
