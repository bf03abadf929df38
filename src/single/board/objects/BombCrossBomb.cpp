/*
 * Describes the cross bomb to the shared bomb base, with yellow as its colour.
 */
#include "single/board/objects/BombCrossBomb.h"

#include "single/board/types/GameConsts.h"

namespace dromly {

BombCrossBomb::BombCrossBomb()
    : AbstractBomb({GameObjectId::OBJECT_BOMB_CROSS_BOMB, GameConsts::OBJECT_COLOR_YELLOW, 4,
                    GameConsts::CROSS_BOMB_ASSET_NAME}) {}

}  // namespace dromly
