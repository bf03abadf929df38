/*
 * Checks the curve that leads a tweened value through given points, first as plain numbers and
 * then in motion. Curve::through takes the points and a share of the way from 0 to 1, with the
 * points spaced evenly over that range. A tween property gets such a curve from its own through
 * call, which takes the points between start and destination.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "TweenTestSupport.h"
#include "platform/tween/Curve.h"

namespace platform {
namespace {

using testing::Frames;
using testing::Sprite;
using testing::spriteX;
using testing::spriteY;

TEST(Curve, PassesEveryPointAtItsShareOfTheWay) {
    const std::vector<double> points{0, -3, 0, 3, 0, -2, 0, 2, 0};
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Nine points make eight equal stretches, so index 1 is met at 1/8 with the value -3 and
        // index 4 at one half.
        EXPECT_NEAR(Curve::through(points, static_cast<double>(i) / (points.size() - 1)), points[i], 1e-12);
    }
    // The edge cases: one point is a constant, no points give 0, and a share past 1 stays on the
    // last point.
    EXPECT_EQ(Curve::through({5}, 0.5), 5);
    EXPECT_EQ(Curve::through({}, 0.5), 0);
    EXPECT_EQ(Curve::through({1, 2}, 2.0), 2);
}

TEST(Curve, IsSmoothAcrossThePoints) {
    const std::vector<double> points{0, 10, 4, 12};
    const double h = 1e-6;
    // Four points join at 1/3 and 2/3. Straight lines would fail here: the slope at 1/3 would jump
    // from 30 to -18.
    for (double at : {1.0 / 3, 2.0 / 3}) {
        const double left = (Curve::through(points, at) - Curve::through(points, at - h)) / h;
        const double right = (Curve::through(points, at + h) - Curve::through(points, at)) / h;
        EXPECT_NEAR(left, right, 1e-3);
    }
}

TEST(Curve, BounceThroughOnePointComesBackToRest) {
    const std::vector<double> points{0, -3, 0};
    EXPECT_NEAR(Curve::through(points, 0.5), -3, 1e-12);
    EXPECT_GT(Curve::through(points, 0.25), -3.0001);  // no overshoot past the point
    EXPECT_EQ(Curve::through(points, 1), 0);
}

TEST(Curve, TweenAlongACurvePassesItsPointsInOrderAndEndsOnItsDestination) {
    Frames f;
    Sprite coin;
    coin.setX(0);
    coin.setY(0);
    const std::vector<std::pair<double, double>> via{{100, -80}, {250, -40}};
    const std::pair<double, double> destination{300, 200};
    TweenVars vars;
    vars.ease = Easing::cubicInOut;
    int completes = 0;
    vars.onComplete = [&] { ++completes; };
    // The list names only the points in between; the sprite's position at the start and the
    // destination complete it, making three stretches for both x and y.
    auto tween = f.tweener.to(coin, 1.0,
                              {spriteX(coin, destination.first).through({via[0].first, via[1].first}),
                               spriteY(coin, destination.second).through({via[0].second, via[1].second})},
                              vars);
    std::vector<std::pair<double, double>> path;
    for (int i = 0; i < 60; ++i) {
        f.run(1);
        path.emplace_back(coin.x(), coin.y());
    }
    // Each via point is met (within one frame's step) and in the given order.
    std::vector<std::size_t> nearest;
    for (const auto& [px, py] : via) {
        std::size_t best = 0;
        double bestDistance = std::numeric_limits<double>::max();
        for (std::size_t i = 0; i < path.size(); ++i) {
            const double d = std::hypot(path[i].first - px, path[i].second - py);
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        // Frames fall on either side of a via point, so a distance is allowed here and the exact
        // check is left to the seeks below.
        EXPECT_LT(bestDistance, 15.0);
        nearest.push_back(best);
    }
    EXPECT_LT(nearest[0], nearest[1]);
    EXPECT_EQ(path.back().first, destination.first);
    EXPECT_EQ(path.back().second, destination.second);
    EXPECT_EQ(completes, 1);

    // Exactly on each point at its share of the way (with the ease undone).
    TweenVars linear = testing::linear();
    // Paused, the tween moves only by seek, so each share is reached exactly and no frame has to
    // land on it.
    linear.paused = true;
    // The first tween left the coin at its destination; without this reset the second curve would
    // start from there.
    coin.setX(0);
    coin.setY(0);
    auto straight = f.tweener.to(coin, 1.0,
                                 {spriteX(coin, destination.first).through({via[0].first, via[1].first}),
                                  spriteY(coin, destination.second).through({via[0].second, via[1].second})},
                                 linear);
    straight->seek(1.0 / 3);
    EXPECT_NEAR(coin.x(), via[0].first, 1e-3);
    EXPECT_NEAR(coin.y(), via[0].second, 1e-3);
    straight->seek(2.0 / 3);
    EXPECT_NEAR(coin.x(), via[1].first, 1e-3);
    EXPECT_NEAR(coin.y(), via[1].second, 1e-3);
}

}  // namespace
}  // namespace platform
