/*
 * Describes the row bomb to the shared bomb base, with blue as its colour.
 */
#include "single/board/objects/BombRowBomb.h"

#include "single/board/types/GameConsts.h"

namespace dromly {

BombRowBomb::BombRowBomb()
    : AbstractBomb({GameObjectId::OBJECT_BOMB_ROW_BOMB, GameConsts::OBJECT_COLOR_BLUE, 2,
                    GameConsts::ROW_BOMB_ASSET_NAME}) {}

}  // namespace dromly
