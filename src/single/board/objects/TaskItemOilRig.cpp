/*
 * A rig that tries to spread oil as each turn finishes and otherwise plays its idle at random
 * intervals. Its type number also serves as its colour.
 */
#include "single/board/objects/TaskItemOilRig.h"

#include "single/board/types/GameObjectId.h"
#include "single/events/ScoreEvent.h"

namespace dromly {

TaskItemOilRig::TaskItemOilRig() {
    _objectType = GameObjectId::OBJECT_TASKITEM_OIL_RIG;
    _objectColor = GameObjectId::OBJECT_TASKITEM_OIL_RIG;
    setIsFixed(true);
    setIsTopZ(true);
    setScoreEventName(ScoreEvent::OIL_RIG);
    declare({Capability::ITaskItem, Capability::ISpreadObject, Capability::INotExplodingObject});
}

void TaskItemOilRig::createChildren() {
    AbstractTaskItem::createChildren();
    setIdleAnimationByTimer(IDLE_MIN_TIME, IDLE_MAX_TIME);
}

int32_t TaskItemOilRig::createdSpreadObjectType() const {
    return GameObjectId::OBJECT_TASKITEM_OIL;
}

void TaskItemOilRig::doFinishTurn() {
    // The shared step decides whether oil spreads; the pumping sequence plays only when it returns
    // true.
    if (OilSpread::step(*this, SPREAD_TIMING))
        playAnimationSequence(SPREADING_SEQUENCE);
}

}  // namespace dromly
