/*
 * Builds the mystery crates' shared goal token by passing its id and ICollectedToy to the base.
 */
#include "single/board/objects/ToyMysteryCrateCommon.h"

#include "single/board/types/GameObjectId.h"

namespace dromly {

ToyMysteryCrateCommon::ToyMysteryCrateCommon()
    : AbstractToy(GameObjectId::OBJECT_TOY_MYSTERY_CRATE_COMMON, "", {Capability::ICollectedToy}) {}

}  // namespace dromly
