#pragma once

#include <vector>

namespace platform {

// A smooth curve through given values (a Catmull-Rom spline with equal time
// per segment): at progress i / (n - 1) it is exactly on value i, so several
// properties given equally long lists reach their points together.
class Curve {
public:
    static double through(const std::vector<double>& points, double progress);
};

}  // namespace platform
