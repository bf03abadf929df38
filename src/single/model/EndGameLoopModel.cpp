#include "single/model/EndGameLoopModel.h"

#include <cmath>

#include "core/utils/LogUtil.h"
#include "core/utils/ValueConvert.h"

namespace dromly {

void EndGameLoopModel::loadGameData(const platform::Value& gameData) {
    if (!gameData.is_object() || !gameData.contains("END_GAME"))
        return;
    const platform::Value& endGame = gameData["END_GAME"];
    const platform::Value multiplier =
        endGame.is_object() ? endGame.value("scoreRequireMultiplier", platform::Value()) : platform::Value();
    const double factor = ValueConvert::toNumber(multiplier);
    if (multiplier.is_number() && std::isfinite(factor) && factor > 0) {
        _scoreRequireMultiplier = factor;
        return;
    }
    LogUtil::log("EndGameLoopModel", "noScoreRequireMultiplier", multiplier);
    _scoreRequireMultiplier = 1;
}

}  // namespace dromly
