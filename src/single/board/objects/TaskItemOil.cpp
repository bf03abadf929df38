/*
 * Answers a hit on plain oil by counting it, showing the break over the board and handing the hit
 * off.
 */
#include "single/board/objects/TaskItemOil.h"

#include "single/board/managers/GameBoardManager.h"
#include "single/board/runtime/EffectLayers.h"
#include "single/board/types/GameObjectId.h"
#include "single/events/ScoreEvent.h"

namespace dromly {

TaskItemOil::TaskItemOil() : AbstractTaskItemOil(GameObjectId::OBJECT_TASKITEM_OIL, ScoreEvent::OIL) {}

void TaskItemOil::incMatchCount() {
    // A spent blob ignores further hits, so none is handed off twice.
    if (checkMaxMatchCount())
        return;
    AbstractTaskItemOil::incMatchCount();
    GameBoardManager::playJewelOilBreakingAnimation(x(), y(), EffectLayers::gameOverlayLayer.get());
    setInAction(true);
    takeMatchRemoval();
    handOffHit();
}

}  // namespace dromly
