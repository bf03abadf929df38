#include "single/model/EndGameLoopModel.h"

#include <cmath>

#include "core/utils/LogUtil.h"
#include "core/utils/ValueConvert.h"
#include "single/Context.h"
#include "single/model/GameModel.h"

namespace dromly {

void EndGameLoopModel::loadGameData(const platform::Value& gameData) {
    if (!gameData.is_object() || !gameData.contains("END_GAME"))
        return;
    const platform::Value& endGame = gameData["END_GAME"];
    readTutorialSets(endGame);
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

void EndGameLoopModel::readTutorialSets(const platform::Value& endGame) {
    _showEndGameTutorialForXSets.reset();
    if (!endGame.is_object())
        return;
    auto found = endGame.find("showEndGameTutorialForXSets");
    if (found != endGame.end() && !found->is_null())
        _showEndGameTutorialForXSets = ValueConvert::toInt32(*found);
}

bool EndGameLoopModel::isAvailable() const {
    return _active || Context::gameModel().isAllLevelsPassed();
}

bool EndGameLoopModel::showEndGameTutorial() const {
    if (!_showEndGameTutorialForXSets || !isAvailable())
        return false;
    return *_showEndGameTutorialForXSets == 0 || *_showEndGameTutorialForXSets >= currentSet();
}

}  // namespace dromly
