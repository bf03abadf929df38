/*
 * Describes the area bomb to the shared bomb base, with green as its colour.
 */
#include "single/board/objects/BombAreaBomb.h"

#include "single/board/types/GameConsts.h"

namespace dromly {

BombAreaBomb::BombAreaBomb()
    : AbstractBomb({GameObjectId::OBJECT_BOMB_AREA_BOMB, GameConsts::OBJECT_COLOR_GREEN, 3,
                    GameConsts::AREA_BOMB_ASSET_NAME}) {}

}  // namespace dromly
