/*
 * Builds the igloo token by passing its id and ICollectedToy to the base.
 */
#include "single/board/objects/ToyIgloo.h"

#include "single/board/types/GameObjectId.h"

namespace dromly {

ToyIgloo::ToyIgloo() : AbstractToy(GameObjectId::OBJECT_TOY_IGLOO, "", {Capability::ICollectedToy}) {}

}  // namespace dromly
