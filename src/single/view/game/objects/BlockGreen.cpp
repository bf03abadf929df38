/*
 * Builds the green cube by handing its id and colour to AbstractBlock.
 */
#include "single/view/game/objects/BlockGreen.h"

#include "single/view/game/data/GameConsts.h"

namespace dromly {

BlockGreen::BlockGreen() : AbstractBlock(GameObjectId::OBJECT_BLOCK_GREEN, GameConsts::OBJECT_COLOR_GREEN) {
    declarePlainCube();
}

}  // namespace dromly
