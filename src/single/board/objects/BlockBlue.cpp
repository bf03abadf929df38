/*
 * Builds the blue cube from its type and colour, then declares it plain.
 */
#include "single/board/objects/BlockBlue.h"

#include "single/board/types/GameConsts.h"

namespace dromly {

BlockBlue::BlockBlue() : AbstractBlock(GameObjectId::OBJECT_BLOCK_BLUE, GameConsts::OBJECT_COLOR_BLUE) {
    declarePlainCube();
}

}  // namespace dromly
