/*
 * Builds the blue cube by handing its id and colour to AbstractBlock.
 */
#include "single/view/game/objects/BlockBlue.h"

#include "single/view/game/data/GameConsts.h"

namespace dromly {

BlockBlue::BlockBlue() : AbstractBlock(GameObjectId::OBJECT_BLOCK_BLUE, GameConsts::OBJECT_COLOR_BLUE) {
    declarePlainCube();
}

}  // namespace dromly
