#include "single/board/objects/TaskItemIgloo.h"

#include <algorithm>

#include "core/managers/SoundsManager.h"
#include "single/Context.h"
#include "single/board/managers/DirtyManager.h"
#include "single/board/types/GameObjectId.h"
#include "single/events/ScoreEvent.h"

namespace dromly {

TaskItemIgloo::TaskItemIgloo()
    : TaskItemIgloo(GameObjectId::OBJECT_TASKITEM_IGLOO, GameObjectId::OBJECT_TOY_IGLOO, ScoreEvent::IGLOO) {}

TaskItemIgloo::TaskItemIgloo(int32_t type, int32_t token, std::string scoreWord) : _token(token) {
    _objectType = type;
    _maxLives = LIVES;
    setCanProcess(false);
    setIsFixed(true);
    setScoreEventName(std::move(scoreWord));
    declare({Capability::ITaskItem, Capability::ILivesObject, Capability::ITaskItemObjectCreator,
             Capability::ITaskItemDisposableObject, Capability::IOnExplodeObject});
}

// A melted igloo shows its last step until it is taken away.
std::string TaskItemIgloo::idleAnimationName() const {
    return IDLE_PREFIX + std::to_string(std::min(_matchCount, LIVES - 1) + 1);
}

void TaskItemIgloo::createChildren() {
    AbstractTaskItem::createChildren();
    setIdleAnimationByTimer(IDLE_MIN_TIME, IDLE_MAX_TIME);
}

// No check for lives already gone: such a hit plays the last melting again.
void TaskItemIgloo::incMatchCount() {
    AbstractTaskItem::incMatchCount();
    _isMelting = true;
    setIgnoreIdleAnimationByTimer(true);
    _animationFinished = false;
    setInAction(true);
    playAnimationSequence(MELTING_PREFIX + std::to_string(_matchCount));
    Context::soundsManager().playSound(MELTING_SOUND);
}

void TaskItemIgloo::onAnimationComplete() {
    AbstractTaskItem::onAnimationComplete();
    setInAction(false);
    if (_animationFinished)
        return;
    _animationFinished = true;
    if (!_isMelting)
        return;
    _isMelting = false;
    setIgnoreIdleAnimationByTimer(false);
    if (!checkMaxMatchCount())
        return;
    // The token is left in the igloo's cell, and the igloo goes.
    setInAction(true);
    handOffNow();
    DirtyManager::utilizeObject(shared_from_this());
}

int32_t TaskItemIgloo::createObjectType() {
    return _token;
}

int32_t TaskItemIgloo::preWinObjectType() const {
    return _token;
}

}  // namespace dromly
