/*
 * Builds the second igloo's token, which differs from the first in its object id.
 */
#include "single/board/objects/ToyIgloo2.h"

#include "single/board/types/GameObjectId.h"

namespace dromly {

ToyIgloo2::ToyIgloo2() : AbstractToy(GameObjectId::OBJECT_TOY_IGLOO2, "", {Capability::ICollectedToy}) {}

}  // namespace dromly
