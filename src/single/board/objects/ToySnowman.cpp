/*
 * Sets the snowman's dirty time to 1 and, after the base createChildren, stops its clip at the
 * "idle3" label.
 */
#include "single/board/objects/ToySnowman.h"

#include "single/board/types/GameObjectId.h"

namespace dromly {

ToySnowman::ToySnowman() : AbstractToy(GameObjectId::OBJECT_TOY_SNOWMAN, "", {}) {
    setTimeForDirty(FLIGHT_TIME);
}

void ToySnowman::createChildren() {
    AbstractToy::createChildren();
    stopAnimationAtFrame(FINISHED_LABEL);
}

}  // namespace dromly
