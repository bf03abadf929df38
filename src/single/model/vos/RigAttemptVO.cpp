/*
 * Binds the keys of an attempt rule to its members and provides the range test that segments also
 * use for their levels.
 */
#include "single/model/vos/RigAttemptVO.h"

namespace dromly {

bool RigAttemptVO::holds(const std::vector<double>& bounds, double number) {
    // The size is checked before the ends are read. [3, 5] holds 3 and 5 but not 6; a reversed
    // list or a NaN holds nothing.
    return bounds.size() >= 2 && bounds[0] <= number && number <= bounds[1];
}

const GenericVO::Fields& RigAttemptVO::fieldTable() const {
    static const Fields table = Fields()
                                    .add("range", &RigAttemptVO::_range)
                                    .add("rigChance", &RigAttemptVO::_rigChance)
                                    .add("closeChance", &RigAttemptVO::_closeChance)
                                    .add("easyModeChance", &RigAttemptVO::_easyModeChance);
    return table;
}

}  // namespace dromly
