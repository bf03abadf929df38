/*
 * Sets up the anchor toy with its type and the collected toy capability.
 */
#include "single/board/objects/ToyAnchorCubeCommon.h"

#include "single/board/types/GameObjectId.h"

namespace dromly {

ToyAnchorCubeCommon::ToyAnchorCubeCommon()
    : AbstractToy(GameObjectId::OBJECT_TOY_ANCHOR_CUBE_COMMON, "anchor", {Capability::ICollectedToy}) {}

}  // namespace dromly
