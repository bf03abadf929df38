/*
 * Builds the ice cream toy with an empty capability list, so it does not pass ICollectedToy.
 */
#include "single/board/objects/ToyIceCream.h"

#include "single/board/types/GameObjectId.h"

namespace dromly {

ToyIceCream::ToyIceCream() : AbstractToy(GameObjectId::OBJECT_TOY_ICE_CREAM, "ice_cream", {}) {}

}  // namespace dromly
