#pragma once

#include <limits>
#include <vector>

#include "core/vos/GenericVO.h"

namespace dromly {

// One rule of the difficulty system for a range of attempts at a level: how
// likely an attempt numbered inside `range` is to be tuned. A segment's own
// rules use `rigChance` ("regular" rather than "disabled") for a close ratio
// inside `closeChance`; the easy-mode rules use `easyModeChance` ("easy"
// rather than "regular").
class RigAttemptVO : public GenericVO {
public:
    const std::vector<double>& range() const { return _range; }
    double rigChance() const { return _rigChance; }
    const std::vector<double>& closeChance() const { return _closeChance; }
    double easyModeChance() const { return _easyModeChance; }

    // Whether a [from, to] list holds the number, both ends included; a list
    // without both ends holds nothing.
    static bool holds(const std::vector<double>& bounds, double number);

    const Fields& fieldTable() const override;

private:
    std::vector<double> _range;
    double _rigChance = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> _closeChance;
    double _easyModeChance = std::numeric_limits<double>::quiet_NaN();
};

}  // namespace dromly
