#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/RandomSource.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/value/Value.h"

namespace dromly {

class Rndm;

// Numbers, angles, ranges, random draws and the weighted choice. Every draw
// comes from the one injectable random source, except that the weighted choice
// can be handed the seeded generator.
class MathUtil {
public:
    static inline const double PI = 3.141592653589793;
    static inline const double TWO_PI = 6.283185307179586;
    static inline const std::string ROUND_FLOOR = "floor";
    static inline const std::string ROUND_CEIL = "ceil";
    static inline const std::string ROUND_ROUND = "round";

    // The nearest whole number, halves toward positive infinity (2.5 gives 3,
    // -2.5 gives -2).
    static double roundHalfUp(double value);

    static int signum(double n);
    static double sum(const platform::Value& list);
    static double average(const platform::Value& list);
    static bool inRange(double n, double min, double max) { return min <= n && n < max; }
    static bool inRangeArray(double n, const platform::Value& pair);
    static bool inFullRange(double n, double min, double max) { return min <= n && n <= max; }
    static bool inFullRangeArray(double n, const platform::Value& pair);
    static double radiansToDegrees(double r);
    static double degreesToRadians(double d);
    static double unwrapRadian(double r);
    static double unwrapDegrees(double r);
    static double clampNumber(double v, double min = 0, double max = 1);
    // Any type other than the three rounding modes gives the value unchanged.
    static double roundNumber(double value, int decimals = 2, const std::string& type = ROUND_FLOOR);
    static double length(double x, double y);

    // A distance from the origin and an angle.
    struct Polar {
        double r = 0;
        double q = 0;
    };
    // The angle is the arctangent of y / x, so it lies from -90 to 90 degrees
    // and a point left of the origin gets the angle of the opposite point.
    static Polar toPolar(const platform::Point& point, bool inRadians = false);
    static platform::Point toCartesian(const Polar& polar, bool inRadians = false);

    // From min to max, both included. Picture-only draws name their stream.
    static int32_t randomInt(int32_t min, int32_t max,
                             RandomSource::Stream stream = RandomSource::Stream::Rules);
    static double randomNumber(double min, double max,
                               RandomSource::Stream stream = RandomSource::Stream::Rules);
    // A weighted index; a weight of 0 is never chosen, and an all-zero list
    // gives its length. Draws once from `generator`, or from the random
    // source when there is none.
    static int chanceQuantityFrom(const std::vector<double>& weights, Rndm* generator = nullptr);
    static int chanceQuantityFrom(const platform::Value& weights, Rndm* generator = nullptr);
    static bool flipCoin(double chance = 0.5);
    // x is drawn first.
    static platform::Point randomPositionRectangle(const platform::Rectangle& rectangle, double padding = 0);
    // On the circle, or inside it for a disc, at an angle drawn from the
    // interval in degrees; the distance is drawn first.
    static platform::Point randomPositionCircle(const platform::Point& centre, double radius,
                                                bool disc = false, double fromDegrees = 0,
                                                double toDegrees = 360);
    // The point at that fraction of the way from p1 to p2 (a random one when
    // none is given); p1 itself when the points coincide.
    static platform::Point randomPositionLine(const platform::Point& p1, const platform::Point& p2,
                                              std::optional<double> percent = std::nullopt);
    // Eight lower-case hexadecimal digits, least significant byte first unless
    // big-endian is asked for.
    static std::string toHex(int32_t n, bool bigEndian = false);
};

}  // namespace dromly
