/*
 * Picks a mark's still picture from its object type and the mark prefix.
 */
#include "single/board/objects/AbstractMark.h"

#include "single/board/managers/GameObjectFactory.h"

namespace dromly {

std::string AbstractMark::assetName() const {
    return GameObjectFactory::assetNameById(ASSET_PREFIX, objectType());
}

}  // namespace dromly
