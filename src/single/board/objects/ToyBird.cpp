/*
 * Sets the bird's dirty time to 1.2 and starts its idle animation once the base createChildren has
 * run.
 */
#include "single/board/objects/ToyBird.h"

#include "single/board/types/GameObjectId.h"

namespace dromly {

ToyBird::ToyBird() : AbstractToy(GameObjectId::OBJECT_TOY_BIRD, "", {Capability::ICollectedToy}) {
    setTimeForDirty(FLIGHT_TIME);
}

void ToyBird::createChildren() {
    AbstractToy::createChildren();
    playIdleAnimation(true);
}

}  // namespace dromly
