/*
 * Derives a mark's asset name from a shared prefix and its type.
 */
#include "single/view/game/objects/AbstractMark.h"

#include "single/view/game/manager/GameObjectFactory.h"

namespace dromly {

std::string AbstractMark::assetName() const {
    return GameObjectFactory::assetNameById(ASSET_PREFIX, objectType());
}

}  // namespace dromly
