/*
 * Builds the goal token for chameleon cubes by passing its object id and ICollectedToy to the base
 * toy.
 */
#include "single/board/objects/ToyChameleonCubeCommon.h"

#include "single/board/types/GameObjectId.h"

namespace dromly {

ToyChameleonCubeCommon::ToyChameleonCubeCommon()
    : AbstractToy(GameObjectId::OBJECT_TOY_CHAMELEON_CUBE_COMMON, "", {Capability::ICollectedToy}) {}

}  // namespace dromly
