/*
 * Draws a jewel inside oil and turns the blob into plain oil on its last hit. The jewel is a mark
 * laid over the hidden oil clip, and its colour is settled at construction. Each hit is counted
 * first, then the type may change, and the hand-off comes last.
 */
#include "single/board/objects/TaskItemOilFish.h"

#include "core/utils/ArrayUtil.h"
#include "single/board/managers/GameBoardManager.h"
#include "single/board/managers/GameObjectFactory.h"
#include "single/board/managers/GoalManager.h"
#include "single/board/objects/AbstractBlock.h"
#include "single/board/runtime/EffectLayers.h"
#include "single/board/types/GameConsts.h"
#include "single/board/types/GameObjectId.h"
#include "single/events/ScoreEvent.h"

namespace dromly {

namespace {

using Id = GameObjectId;

// The drawn index is added to red, so index 0 gives red itself.
int32_t drawJewelColor() {
    return GameConsts::OBJECT_COLOR_RED +
           static_cast<int32_t>(ArrayUtil::randomIndex(GameConsts::OBJECT_COLOR_PURPLE));
}

}  // namespace

TaskItemOilFish::TaskItemOilFish() : TaskItemOilFish(drawJewelColor()) {}

TaskItemOilFish::TaskItemOilFish(int32_t jewelColor)
    : AbstractTaskItemOil(Id::OBJECT_TASKITEM_OIL_FISH, ScoreEvent::FISH_IN_OIL), _jewelColor(jewelColor) {
    declare({Capability::ITaskItemObjectCreator});
}

void TaskItemOilFish::createChildren() {
    AbstractTaskItemOil::createChildren();
    // The jewel in its oil is the whole picture.
    if (ClipPort* oil = animation())
        oil->setVisible(false);
    addMarkAnimation(GameObjectFactory::JEWEL_CLIP_PREFIX + std::to_string(_jewelColor),
                     AbstractBlock::BUNDLE, Id::OBJECT_MARK_CRAB, JEWEL_LABEL);
}

// The freed object has the type of the mark added in createChildren(), whatever the jewel's
// colour.
int32_t TaskItemOilFish::createObjectType() {
    return Id::OBJECT_MARK_CRAB;
}

int32_t TaskItemOilFish::preWinObjectType() const {
    return Id::OBJECT_MARK_CRAB;
}

void TaskItemOilFish::incMatchCount() {
    if (checkMaxMatchCount())
        return;
    AbstractTaskItemOil::incMatchCount();
    // Once its jewel is out it counts as plain oil; the jewel is seen until
    // the blob is gone.
    if (checkMaxMatchCount()) {
        // Changed before handOffHit(), so the hand-off already finds plain oil here.
        _objectType = Id::OBJECT_TASKITEM_OIL;
        _markObjectType = 0;
    }
    setInAction(true);
    // The break is played only while no plain oil is wanted by the goals.
    if (GoalManager::getObjectAmount(Id::OBJECT_TASKITEM_OIL) <= 0)
        GameBoardManager::playJewelOilBreakingAnimation(x(), y(), EffectLayers::gameOverlayLayer.get());
    handOffHit();
}

}  // namespace dromly
