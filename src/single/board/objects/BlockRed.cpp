/*
 * Builds the red cube from its type and colour, then declares it plain.
 */
#include "single/board/objects/BlockRed.h"

#include "single/board/types/GameConsts.h"

namespace dromly {

BlockRed::BlockRed() : AbstractBlock(GameObjectId::OBJECT_BLOCK_RED, GameConsts::OBJECT_COLOR_RED) {
    declarePlainCube();
}

}  // namespace dromly
