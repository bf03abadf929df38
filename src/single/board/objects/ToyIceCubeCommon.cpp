/*
 * Builds the ice cube toy from its own id, "ice" and ICollectedToy; its picture comes from
 * assetName.
 */
#include "single/board/objects/ToyIceCubeCommon.h"

#include "single/board/types/GameObjectId.h"

namespace dromly {

ToyIceCubeCommon::ToyIceCubeCommon()
    : AbstractToy(GameObjectId::OBJECT_TOY_ICE_CUBE_COMMON, "ice", {Capability::ICollectedToy}) {}

}  // namespace dromly
