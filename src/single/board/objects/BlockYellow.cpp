/*
 * Builds the yellow cube from its type and colour, then declares it plain.
 */
#include "single/board/objects/BlockYellow.h"

#include "single/board/types/GameConsts.h"

namespace dromly {

BlockYellow::BlockYellow()
    : AbstractBlock(GameObjectId::OBJECT_BLOCK_YELLOW, GameConsts::OBJECT_COLOR_YELLOW) {
    declarePlainCube();
}

}  // namespace dromly
