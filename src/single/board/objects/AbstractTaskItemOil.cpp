/*
 * Gives an oil object its fixed set-up and its part in the turn. A near match or a blast runs the
 * base handling first, then marks the hit through OilSpread. At the turn's end OilSpread takes its
 * step for this blob, which shakes when that step reports true.
 */
#include "single/board/objects/AbstractTaskItemOil.h"

#include "core/managers/SoundsManager.h"
#include "single/Context.h"
#include "single/board/managers/TaskItemManager.h"
#include "single/board/types/GameObjectId.h"

namespace dromly {

AbstractTaskItemOil::AbstractTaskItemOil(int32_t type, const std::string& scoreEventName) {
    _objectType = type;
    _objectColor = type;
    _maxLives = 1;
    setIsFixed(true);
    setCanProcess(false);
    setScoreEventName(scoreEventName);
    declare({Capability::ITaskItem, Capability::ISpreadObject, Capability::IMatchNearObject,
             Capability::IOnExplodeObject, Capability::ILivesObject, Capability::ITaskItemDisposableObject});
}

int32_t AbstractTaskItemOil::createdSpreadObjectType() const {
    return GameObjectId::OBJECT_TASKITEM_OIL;
}

// The blob rests on its first frame until its breaking plays.
void AbstractTaskItemOil::createChildren() {
    AbstractTaskItem::createChildren();
    stopAnimationAtFrame(1);
}

void AbstractTaskItemOil::onMatchNear() {
    AbstractTaskItem::onMatchNear();
    OilSpread::markHit();
}

void AbstractTaskItemOil::onBeforeExplode() {
    AbstractTaskItem::onBeforeExplode();
    OilSpread::markHit();
}

void AbstractTaskItemOil::doFinishTurn() {
    if (OilSpread::step(*this, SPREAD_TIMING))
        shakeTween();
}

void AbstractTaskItemOil::handOffHit() {
    handOffNow();
    Context::soundsManager().playSound(POP_SOUND);
    // A false answer means the blob stays on the board, so its action flag has to be dropped here;
    // on true the flag is left alone.
    if (!checkMaxMatchCount())
        setInAction(false);
}

void AbstractTaskItemOil::takeMatchRemoval() {
    TaskItemManager::passDirtyParams(*this, *this);
}

}  // namespace dromly
