/*
 * Builds the green cube from its type and colour, then declares it plain.
 */
#include "single/board/objects/BlockGreen.h"

#include "single/board/types/GameConsts.h"

namespace dromly {

BlockGreen::BlockGreen() : AbstractBlock(GameObjectId::OBJECT_BLOCK_GREEN, GameConsts::OBJECT_COLOR_GREEN) {
    declarePlainCube();
}

}  // namespace dromly
