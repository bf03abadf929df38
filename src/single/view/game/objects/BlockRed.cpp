/*
 * Builds the red cube by handing its id and colour to AbstractBlock.
 */
#include "single/view/game/objects/BlockRed.h"

#include "single/view/game/data/GameConsts.h"

namespace dromly {

BlockRed::BlockRed() : AbstractBlock(GameObjectId::OBJECT_BLOCK_RED, GameConsts::OBJECT_COLOR_RED) {
    declarePlainCube();
}

}  // namespace dromly
