/*
 * Builds the yellow cube by handing its own id and colour to AbstractBlock.
 */
#include "single/view/game/objects/BlockYellow.h"

#include "single/view/game/data/GameConsts.h"

namespace dromly {

BlockYellow::BlockYellow()
    : AbstractBlock(GameObjectId::OBJECT_BLOCK_YELLOW, GameConsts::OBJECT_COLOR_YELLOW) {
    declarePlainCube();
}

}  // namespace dromly
