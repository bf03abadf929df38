/*
 * Builds the fish toy by passing its id, "ice" and ICollectedToy to the base.
 */
#include "single/board/objects/ToyFish.h"

#include "single/board/types/GameObjectId.h"

namespace dromly {

ToyFish::ToyFish() : AbstractToy(GameObjectId::OBJECT_TOY_FISH, "ice", {Capability::ICollectedToy}) {}

}  // namespace dromly
