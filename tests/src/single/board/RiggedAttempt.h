#pragma once

#include <cstdint>

#include "platform/value/Value.h"
#include "single/Context.h"
#include "single/model/LevelsModel.h"
#include "single/model/RigSystemManager.h"
#include "single/model/UserModel.h"

namespace dromly::testing {

// The difficulty system on (with its debug labels when asked) and the
// attempt at a rigged level tuned: the catalogue holds the current level,
// rigged, and a segment tunes every attempt at it.
inline void startRiggedAttempt(bool debug = false) {
    using platform::Value;
    UserModel& user = Context::userModel();
    const int32_t level = user.currentLevel() > 0 ? user.currentLevel() : 1;
    Context::levelsModel().loadLevels(Value::array(
        {Value::array({level, "tasks", {30, 60, 100}, {{"moves", 20}, {"isRigged", true}}, {"1 2"}})}));
    user.setCurrentLevel(level);
    RigSystemManager::loadData(
        {{"RIG_SYSTEM_ENABLED", true},
         {"DEBUG_RIG_SYSTEM", debug},
         {"REQUIRED_MOVES", Value::array()},
         {"RIG_ANIMAL_CHARGES", Value::array()},
         {"RIG_SYSTEM_SEGMENTS",
          Value::array({{{"levelsRange", {level, level}},
                         {"attempts",
                          Value::array({{{"range", {1, 999}}, {"rigChance", 1}, {"closeChance", {0, 1}}}})},
                         {"easyMode", {{"failedAttempts", 999}, {"attempts", Value::array()}}}}})}});
    RigSystemManager::selectRigMode();
}

}  // namespace dromly::testing
