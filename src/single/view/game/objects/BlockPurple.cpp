/*
 * Builds the purple cube by handing its own id and colour to AbstractBlock.
 */
#include "single/view/game/objects/BlockPurple.h"

#include "single/view/game/data/GameConsts.h"

namespace dromly {

BlockPurple::BlockPurple()
    : AbstractBlock(GameObjectId::OBJECT_BLOCK_PURPLE, GameConsts::OBJECT_COLOR_PURPLE) {
    declarePlainCube();
}

}  // namespace dromly
