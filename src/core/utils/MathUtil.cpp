/*
 * Stateless arithmetic on angles, ranges and rounding, together with random numbers, weighted
 * picks and random positions. Loosely typed lists and pairs are converted to numbers element by
 * element before use. The position helpers build on the number draws and the polar conversion.
 * Draws advance a generator that other callers share, so the number and order of draws in a
 * function are part of its behaviour: changing them shifts what later draws return in a seeded
 * run.
 */
#include "core/utils/MathUtil.h"

#include <cmath>
#include <limits>

#include "core/utils/RandomSource.h"
#include "core/utils/Rndm.h"
#include "core/utils/ValueConvert.h"

namespace dromly {

namespace {

constexpr const char* HEX_DIGITS = "0123456789abcdef";

// Leaves min and max unset when it returns false, so callers must test the result before reading
// them. Elements after the second are ignored.
bool readPair(const platform::Value& pair, double& min, double& max) {
    if (!pair.is_array() || pair.size() < 2)
        return false;
    min = ValueConvert::toNumber(pair[0]);
    max = ValueConvert::toNumber(pair[1]);
    return true;
}

double unwrap(double value, double full, double half) {
    // The remainder keeps the sign of the value and lies strictly between -full and full, so one
    // correction by a full turn is enough. In degrees, 270 becomes -90 and -270 becomes 90, while
    // 180 and -180 both stay as they are.
    double reduced = std::fmod(value, full);
    if (reduced > half)
        reduced -= full;
    if (reduced < -half)
        reduced += full;
    return reduced;
}

}  // namespace

double MathUtil::roundHalfUp(double value) {
    double whole = std::floor(value);
    // Comparing the fraction avoids adding 0.5 first, which would lift the largest double below
    // 0.5 to 1.
    return value - whole >= 0.5 ? whole + 1 : whole;
}

// NaN fails both comparisons and gives 0.
int MathUtil::signum(double n) {
    if (n < 0)
        return -1;
    if (n > 0)
        return 1;
    return 0;
}

double MathUtil::sum(const platform::Value& list) {
    double total = 0;
    if (!list.is_array())
        return total;
    for (const platform::Value& element : list)
        total += ValueConvert::toNumber(element);
    return total;
}

double MathUtil::average(const platform::Value& list) {
    // There is no mean without elements, so an empty list or a value that is no list gives NaN
    // rather than 0.
    if (!list.is_array() || list.empty())
        return std::numeric_limits<double>::quiet_NaN();
    return sum(list) / static_cast<double>(list.size());
}

bool MathUtil::inRangeArray(double n, const platform::Value& pair) {
    double min, max;
    return readPair(pair, min, max) && inRange(n, min, max);
}

bool MathUtil::inFullRangeArray(double n, const platform::Value& pair) {
    double min, max;
    return readPair(pair, min, max) && inFullRange(n, min, max);
}

double MathUtil::radiansToDegrees(double r) {
    // NaN is turned into 0 here, so it does not spread into later angles.
    if (r == 0 || std::isnan(r))
        return 0;
    return r * 180 / PI;
}

double MathUtil::degreesToRadians(double d) {
    if (d == 0 || std::isnan(d))
        return 0;
    return d * PI / 180;
}

double MathUtil::unwrapRadian(double r) {
    return unwrap(r, TWO_PI, PI);
}

double MathUtil::unwrapDegrees(double r) {
    return unwrap(r, 360, 180);
}

// NaN fails both comparisons and passes through unclamped.
double MathUtil::clampNumber(double v, double min, double max) {
    if (v < min)
        return min;
    if (v > max)
        return max;
    return v;
}

double MathUtil::roundNumber(double value, int decimals, const std::string& type) {
    // With 2 decimals the scale is 100: 1.239 becomes 123.9, is floored to 123 and comes back as
    // 1.23. Negative decimals round to tens or hundreds.
    double scale = std::pow(10.0, decimals);
    if (type == ROUND_FLOOR)
        return std::floor(value * scale) / scale;
    if (type == ROUND_CEIL)
        return std::ceil(value * scale) / scale;
    if (type == ROUND_ROUND)
        return roundHalfUp(value * scale) / scale;
    return value;
}

double MathUtil::length(double x, double y) {
    return std::sqrt(x * x + y * y);
}

int32_t MathUtil::randomInt(int32_t min, int32_t max, RandomSource::Stream stream) {
    // Widened to double before adding 1, since the largest int32 would overflow. For 1 to 6 the
    // span is 6, and a draw of 0.99 gives 6.94, floored to 6.
    double span = static_cast<double>(max) + 1 - static_cast<double>(min);
    return ValueConvert::toInt32(std::floor(RandomSource::random(stream) * span + min));
}

double MathUtil::randomNumber(double min, double max, RandomSource::Stream stream) {
    return RandomSource::random(stream) * (max - min) + min;
}

// Weights {2, 0, 3} give the running totals 2, 2, 5. A random 0.5 makes the draw 2, and the first
// total above it is at index 2. A zero weight repeats the total before it, so the search can't
// stop there.
int MathUtil::chanceQuantityFrom(const std::vector<double>& weights, Rndm* generator) {
    std::vector<int32_t> runningTotals;
    runningTotals.reserve(weights.size());
    int32_t total = 0;
    for (double weight : weights) {
        // The total is made whole at every step, so fractions of separate weights do not add up.
        total = ValueConvert::toInt32(static_cast<double>(total) + weight);
        runningTotals.push_back(total);
    }
    double random = generator ? generator->random() : RandomSource::random();
    int32_t draw = ValueConvert::toInt32(random * total);
    for (size_t i = 0; i < runningTotals.size(); ++i) {
        if (runningTotals[i] > draw)
            return static_cast<int>(i);
    }
    return static_cast<int>(weights.size());
}

int MathUtil::chanceQuantityFrom(const platform::Value& weights, Rndm* generator) {
    std::vector<double> numbers;
    if (weights.is_array()) {
        for (const platform::Value& weight : weights)
            numbers.push_back(ValueConvert::toNumber(weight));
    }
    return chanceQuantityFrom(numbers, generator);
}

bool MathUtil::flipCoin(double chance) {
    // Draws stay below 1, so a chance of 1 always succeeds.
    return RandomSource::random() <= chance;
}

MathUtil::Polar MathUtil::toPolar(const platform::Point& point, bool inRadians) {
    double x = point.x;
    double y = point.y;
    // For x of 0 and a nonzero y the quotient is infinite, and its arctangent is a right angle
    // with the sign of y.
    double angle = std::atan(y / x);
    return {length(x, y), inRadians ? angle : radiansToDegrees(angle)};
}

platform::Point MathUtil::toCartesian(const Polar& polar, bool inRadians) {
    double angle = inRadians ? polar.q : degreesToRadians(polar.q);
    return {static_cast<float>(polar.r * std::cos(angle)), static_cast<float>(polar.r * std::sin(angle))};
}

platform::Point MathUtil::randomPositionRectangle(const platform::Rectangle& rectangle, double padding) {
    double x = rectangle.x + padding + RandomSource::random() * (rectangle.width - padding);
    double y = rectangle.y + padding + RandomSource::random() * (rectangle.height - padding);
    return {static_cast<float>(x), static_cast<float>(y)};
}

platform::Point MathUtil::randomPositionCircle(const platform::Point& centre, double radius, bool disc,
                                               double fromDegrees, double toDegrees) {
    // The distance itself is drawn evenly, so points of a disc lie denser near the centre. Without
    // a disc this draw is not taken.
    double r = disc ? randomNumber(0, radius) : radius;
    double q = randomNumber(fromDegrees, toDegrees);
    return centre + toCartesian({r, q});
}

platform::Point MathUtil::randomPositionLine(const platform::Point& p1, const platform::Point& p2,
                                             std::optional<double> percent) {
    // Returns before drawing, so coinciding points leave the random sequence where it was.
    if (p1 == p2)
        return p1;
    // A given percent is a fraction, 0.5 being the middle. It is not clamped, so values outside 0
    // to 1 land beyond the ends.
    double fraction = percent ? *percent : RandomSource::random();
    return p1 + (p2 - p1) * static_cast<float>(fraction);
}

std::string MathUtil::toHex(int32_t n, bool bigEndian) {
    uint32_t bits = static_cast<uint32_t>(n);
    std::string text;
    for (int i = 0; i < 4; ++i) {
        // Only the order of bytes changes; inside a byte the high digit comes first either way.
        // The number 1 gives 01000000, or 00000001 when big-endian.
        int byteIndex = bigEndian ? 3 - i : i;
        uint32_t byte = (bits >> (8 * byteIndex)) & 0xff;
        text += HEX_DIGITS[byte >> 4];
        text += HEX_DIGITS[byte & 0xf];
    }
    return text;
}

}  // namespace dromly
