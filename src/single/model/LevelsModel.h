#pragma once

namespace dromly {

// The level catalogue, map animations, locks and chests.
class LevelsModel {
public:
    LevelsModel() = default;
    LevelsModel(const LevelsModel&) = delete;
    LevelsModel& operator=(const LevelsModel&) = delete;
};

}  // namespace dromly
