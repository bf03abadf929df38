/*
 * Fills a segment of levels and reports which required parts its source lacked. fromObject records
 * what was present, and missingParts reads those flags later, so a segment that was never filled
 * reports its parts as missing.
 */
#include "single/model/vos/RigSegmentVO.h"

namespace dromly {

void RigSegmentVO::fromObject(const platform::Value& source) {
    GenericVO::fromObject(source);
    const bool isObject = source.is_object();
    _hasAttempts = isObject && source.contains("attempts") && source["attempts"].is_array();
    _hasEasyMode = isObject && source.contains("easyMode") && source["easyMode"].is_object();
}

std::vector<std::string> RigSegmentVO::missingParts() const {
    std::vector<std::string> missing;
    if (!_hasAttempts)
        missing.emplace_back("attempts");
    // The inner list is checked only when easy mode itself is present, so a missing "easyMode" is
    // reported once and not also as "easyMode.attempts".
    if (!_hasEasyMode)
        missing.emplace_back("easyMode");
    else if (!_easyMode.hasAttempts())
        missing.emplace_back("easyMode.attempts");
    return missing;
}

const GenericVO::Fields& RigSegmentVO::fieldTable() const {
    static const Fields table = Fields()
                                    .add("levelsRange", &RigSegmentVO::_levelsRange)
                                    .add("attempts", &RigSegmentVO::_attempts)
                                    .add("easyMode", &RigSegmentVO::_easyMode);
    return table;
}

}  // namespace dromly
