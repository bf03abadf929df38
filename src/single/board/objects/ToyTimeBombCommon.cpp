/*
 * Builds the time bombs' shared goal token by passing its id and ICollectedToy to the base.
 */
#include "single/board/objects/ToyTimeBombCommon.h"

#include "single/board/types/GameObjectId.h"

namespace dromly {

ToyTimeBombCommon::ToyTimeBombCommon()
    : AbstractToy(GameObjectId::OBJECT_TOY_TIME_BOMB_COMMON, "", {Capability::ICollectedToy}) {}

}  // namespace dromly
