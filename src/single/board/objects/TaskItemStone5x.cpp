#include "single/board/objects/TaskItemStone5x.h"

#include <cmath>

#include "core/managers/SoundsManager.h"
#include "single/Context.h"
#include "single/board/managers/GoalManager.h"
#include "single/board/types/GameObjectId.h"

namespace dromly {

TaskItemStone5x::TaskItemStone5x(int32_t hitsTaken, std::string scoreWord) {
    _objectType = GameObjectId::OBJECT_TASKITEM_STONE_5X;
    _maxLives = LAYERS;
    _matchCount = hitsTaken;
    setScoreEventName(std::move(scoreWord));
    setIsFixed(true);
    declare({Capability::ITaskItem, Capability::ILivesObject, Capability::ITaskItemObjectCreator,
             Capability::ITaskItemDisposableObject, Capability::IOnExplodeObject,
             Capability::IMatchNearObject});
}

int32_t TaskItemStone5x::objectType() const {
    return GameObjectId::OBJECT_TASKITEM_STONE_5X + _matchCount;
}

void TaskItemStone5x::update() {
    AbstractTaskItemLayeringObject::update();
    // At rest the clip shows the layers left: state 1 whole, state 5 with one.
    // A broken stone has none to show; its last hit plays on.
    if (!inAction() && !checkMaxMatchCount())
        stopAnimationAtFrame(STATE_PREFIX + std::to_string(_matchCount + 1));
}

void TaskItemStone5x::incMatchCount() {
    if (checkMaxMatchCount())
        return;
    AbstractTaskItemLayeringObject::incMatchCount();
    setInAction(true);
    if (checkMaxMatchCount() && GoalManager::getObjectAmount(objectType() - 1) <= 0)
        _delayProcessTaskItemLastLife = LAST_LAYER_DELAY;
    playAnimationSequence(STATE_PREFIX + std::to_string(_matchCount));
    if (Context::hasInstance())
        Context::soundsManager().playSound(HIT_SOUND);
    // The stone itself scores nothing: its layers' copies do.
    setScoreEventName({});
}

void TaskItemStone5x::onAnimationComplete() {
    AbstractTaskItemLayeringObject::onAnimationComplete();
    // A broken stone stays busy until it is taken away.
    if (!checkMaxMatchCount())
        setInAction(false);
}

double TaskItemStone5x::getRigValue() const {
    const double wholeLayerValue = std::trunc(rigValue1());
    if (wholeLayerValue == 0)
        return 0;
    return std::trunc(rigValue()) * getRestLives() / wholeLayerValue;
}

}  // namespace dromly
