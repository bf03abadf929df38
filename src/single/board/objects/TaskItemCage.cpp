/*
 * Breaks one bar for each counted hit and frees the bird when the last bar's sequence ends.
 * incMatchCount marks the cage busy and starts the sequence; onAnimationComplete then either
 * returns it to idling or hands it off. _animationFinished separates the end of a bar sequence
 * from that of an idle play.
 */
#include "single/board/objects/TaskItemCage.h"

#include <algorithm>

#include "core/managers/SoundsManager.h"
#include "single/Context.h"
#include "single/board/types/GameObjectId.h"
#include "single/events/ScoreEvent.h"

namespace dromly {

TaskItemCage::TaskItemCage() {
    _objectType = GameObjectId::OBJECT_TASKITEM_CAGE;
    _maxLives = BARS;
    setCanProcess(false);
    setScoreEventName(ScoreEvent::BIRD_IN_CAGE);
    declare({Capability::ITaskItem, Capability::ITaskItemObjectCreator, Capability::ITaskItemDisposableObject,
             Capability::IRegeneratingObject, Capability::IOnExplodeObject});
}

// An open cage has no idle of its own: it shows the bars still standing.
std::string TaskItemCage::idleAnimationName() const {
    // No broken bars gives "idle1" and one gives "idle2"; two are capped at one, so "idle2" again.
    return IDLE_PREFIX + std::to_string(std::min(_matchCount, BARS - 1) + 1);
}

void TaskItemCage::createChildren() {
    RegeneratingTaskItem::createChildren();
    setIdleAnimationByTimer(IDLE_MIN_TIME, IDLE_MAX_TIME);
}

void TaskItemCage::incMatchCount() {
    // An open cage ignores further hits, so its last sequence is not restarted.
    if (checkMaxMatchCount())
        return;
    RegeneratingTaskItem::incMatchCount();
    _animationFinished = false;
    setInAction(true);
    setIgnoreIdleAnimationByTimer(true);
    playAnimationSequence(STATE_PREFIX + std::to_string(_matchCount));
    Context::soundsManager().playSound(OPEN_SOUND);
    // Asked again after counting, so the bird's sound joins the opening sound on the last bar
    // only.
    if (checkMaxMatchCount())
        Context::soundsManager().playSound(BIRD_FREE_SOUND);
}

void TaskItemCage::onAnimationComplete() {
    RegeneratingTaskItem::onAnimationComplete();
    setInAction(false);
    if (_animationFinished)
        return;
    _animationFinished = true;
    if (!checkMaxMatchCount()) {
        setIgnoreIdleAnimationByTimer(false);
        return;
    }
    // The bird flies off and the cage goes; it holds the board until then.
    setInAction(true);
    handOffNow();
}

int32_t TaskItemCage::createObjectType() {
    return GameObjectId::OBJECT_TOY_BIRD;
}

int32_t TaskItemCage::preWinObjectType() const {
    return GameObjectId::OBJECT_TOY_BIRD;
}

}  // namespace dromly
