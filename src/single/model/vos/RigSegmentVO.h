#pragma once

#include <string>
#include <vector>

#include "core/vos/GenericVO.h"
#include "single/model/vos/RigAttemptVO.h"
#include "single/model/vos/RigEasyModeVO.h"

namespace dromly {

// One segment of levels of the difficulty system: the levels it covers
// (positions in the set for the end-game loop's segments), the rules for
// attempts while a level's stored mode is "regular", and the easy-mode
// settings. Missing rules read as empty lists, which tune nothing.
class RigSegmentVO : public GenericVO {
public:
    const std::vector<double>& levelsRange() const { return _levelsRange; }
    const std::vector<RigAttemptVO>& attempts() const { return _attempts; }
    const RigEasyModeVO& easyMode() const { return _easyMode; }
    bool covers(int32_t level) const { return RigAttemptVO::holds(_levelsRange, level); }
    // What the source left out of what a segment must hold ("attempts",
    // "easyMode", "easyMode.attempts"); empty for a whole segment.
    std::vector<std::string> missingParts() const;

    void fromObject(const platform::Value& source) override;
    const Fields& fieldTable() const override;

private:
    std::vector<double> _levelsRange;
    std::vector<RigAttemptVO> _attempts;
    RigEasyModeVO _easyMode;
    bool _hasAttempts = false;
    bool _hasEasyMode = false;
};

}  // namespace dromly
