/*
 * Fills the easy-mode settings and remembers whether the source really carried a list of attempt
 * rules.
 */
#include "single/model/vos/RigEasyModeVO.h"

namespace dromly {

void RigEasyModeVO::fromObject(const platform::Value& source) {
    GenericVO::fromObject(source);
    // The flag tells an absent list from an empty one, which look alike in the filled member. An
    // empty array counts as named; null or another kind does not.
    _hasAttempts = source.is_object() && source.contains("attempts") && source["attempts"].is_array();
}

const GenericVO::Fields& RigEasyModeVO::fieldTable() const {
    static const Fields table = Fields()
                                    .add("attempts", &RigEasyModeVO::_attempts)
                                    .add("hoursAfterLastAttempt", &RigEasyModeVO::_hoursAfterLastAttempt)
                                    .add("hoursAfterFirstAttempt", &RigEasyModeVO::_hoursAfterFirstAttempt)
                                    .add("closeAttempts", &RigEasyModeVO::_closeAttempts)
                                    .add("failedAttempts", &RigEasyModeVO::_failedAttempts)
                                    .add("failedAttempts2", &RigEasyModeVO::_failedAttempts2);
    return table;
}

}  // namespace dromly
