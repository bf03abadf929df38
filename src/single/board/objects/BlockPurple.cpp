/*
 * Builds the purple cube from its type and colour, then declares it plain.
 */
#include "single/board/objects/BlockPurple.h"

#include "single/board/types/GameConsts.h"

namespace dromly {

BlockPurple::BlockPurple()
    : AbstractBlock(GameObjectId::OBJECT_BLOCK_PURPLE, GameConsts::OBJECT_COLOR_PURPLE) {
    declarePlainCube();
}

}  // namespace dromly
