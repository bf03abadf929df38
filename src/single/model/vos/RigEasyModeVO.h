#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "core/vos/GenericVO.h"
#include "single/model/vos/RigAttemptVO.h"

namespace dromly {

// When a level's stored difficulty mode turns "easy" (after enough failed or
// close attempts, or enough hours since the first and the last attempt), and
// the rules for attempts in that stored mode, by session attempt number. A
// missing number of hours makes its conditions fail; a missing count is 0.
class RigEasyModeVO : public GenericVO {
public:
    const std::vector<RigAttemptVO>& attempts() const { return _attempts; }
    double hoursAfterLastAttempt() const { return _hoursAfterLastAttempt; }
    double hoursAfterFirstAttempt() const { return _hoursAfterFirstAttempt; }
    int32_t closeAttempts() const { return _closeAttempts; }
    int32_t failedAttempts() const { return _failedAttempts; }
    int32_t failedAttempts2() const { return _failedAttempts2; }
    // The source named its attempt rules.
    bool hasAttempts() const { return _hasAttempts; }

    void fromObject(const platform::Value& source) override;
    const Fields& fieldTable() const override;

private:
    std::vector<RigAttemptVO> _attempts;
    double _hoursAfterLastAttempt = std::numeric_limits<double>::quiet_NaN();
    double _hoursAfterFirstAttempt = std::numeric_limits<double>::quiet_NaN();
    int32_t _closeAttempts = 0;
    int32_t _failedAttempts = 0;
    int32_t _failedAttempts2 = 0;
    bool _hasAttempts = false;
};

}  // namespace dromly
