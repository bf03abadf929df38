#pragma once

#include <cstdint>
#include <string>

#include "core/vos/GenericVO.h"

namespace dromly {

// One goal of a level: collect `amount` objects of type `target`. The
// catalogue's goals never change; each attempt counts down copies of them.
class TaskVO : public GenericVO {
public:
    static inline const std::string COLOR_TASK = "colorTask";
    static inline const std::string SPECIAL_TASK = "specialTask";
    static inline const std::string COMBO_TASK = "comboTask";

    const std::string& taskType() const { return _taskType; }
    int32_t target() const { return _target; }
    int32_t amount() const { return _amount; }
    void setAmount(int32_t amount) { _amount = amount; }
    int32_t achieved() const { return _achieved; }
    void setAchieved(int32_t achieved) { _achieved = achieved; }

    const Fields& fieldTable() const override;

private:
    std::string _taskType;
    int32_t _target = 0;
    int32_t _amount = 0;
    int32_t _achieved = 0;
};

}  // namespace dromly
