/*
 * Stores a toy's type, score word and capabilities, and builds its picture name from the shared
 * prefix and whatever type it has when asked.
 */
#include "single/board/objects/AbstractToy.h"

#include "single/board/managers/GameObjectFactory.h"

namespace dromly {

AbstractToy::AbstractToy(int32_t type, std::string scoreWord,
                         std::initializer_list<Capability> capabilities) {
    _objectType = type;
    setScoreEventName(std::move(scoreWord));
    declare(capabilities);
}

std::string AbstractToy::assetName() const {
    return GameObjectFactory::assetNameById(ASSET_PREFIX, objectType());
}

}  // namespace dromly
