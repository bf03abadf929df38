#include "single/board/objects/TaskItemCone.h"

#include "core/managers/SoundsManager.h"
#include "single/Context.h"
#include "single/board/managers/DirtyManager.h"
#include "single/board/managers/TaskItemManager.h"
#include "single/board/types/GameObjectId.h"
#include "single/events/ScoreEvent.h"

namespace dromly {

TaskItemCone::TaskItemCone() {
    _objectType = GameObjectId::OBJECT_TASKITEM_CONE;
    _maxLives = 1;
    // It removes itself at its hit; the hand-off has nothing to do with it.
    setCanProcess(false);
    setScoreEventName(ScoreEvent::CONE);
    declare({Capability::ITaskItem, Capability::IOnExplodeObject});
}

void TaskItemCone::createChildren() {
    AbstractTaskItem::createChildren();
    stopAnimationAtFrame(REST_FRAME);
}

void TaskItemCone::playSpawn() {
    playAnimationSequence(SPAWN_SEQUENCE);
}

// A later hit of the same move breaks it again on screen; the removal takes
// an object once, so it still leaves only once.
void TaskItemCone::incMatchCount() {
    AbstractTaskItem::incMatchCount();
    if (!checkMaxMatchCount())
        return;
    playAnimationSequence(HIT_SEQUENCE);
    Context::soundsManager().playSound(BREAK_SOUND);
    // It flies with the match that broke it, when one did.
    TaskItemManager::passDirtyParams(*this, *this);
    DirtyManager::utilizeObject(shared_from_this());
}

}  // namespace dromly
