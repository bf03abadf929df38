/*
 * Describes the column bomb to the shared bomb base, with red as its colour.
 */
#include "single/board/objects/BombColumnBomb.h"

#include "single/board/types/GameConsts.h"

namespace dromly {

BombColumnBomb::BombColumnBomb()
    : AbstractBomb({GameObjectId::OBJECT_BOMB_COLUMN_BOMB, GameConsts::OBJECT_COLOR_RED, 1,
                    GameConsts::COLUMN_BOMB_ASSET_NAME}) {}

}  // namespace dromly
