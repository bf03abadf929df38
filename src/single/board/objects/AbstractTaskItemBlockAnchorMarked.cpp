/*
 * Swaps the type range, the picture and the freed cube of the anchored block for their marked
 * counterparts, while hits and the hand-off run unchanged in the base class.
 */
#include "single/board/objects/AbstractTaskItemBlockAnchorMarked.h"

#include "single/board/managers/GameObjectFactory.h"
#include "single/board/objects/HeldCube.h"
#include "single/board/types/GameConsts.h"

namespace dromly {

namespace {

using Id = GameObjectId;

}  // namespace

AbstractTaskItemBlockAnchorMarked::AbstractTaskItemBlockAnchorMarked(int32_t color)
    : AbstractTaskItemBlockAnchor(Id::OBJECT_BLOCK_ANCHOR_MARKED_RED + color - 1, color) {}

int32_t AbstractTaskItemBlockAnchorMarked::drawColor() {
    return HeldCube::colorOf(GameObjectFactory::drawFamilyMember(GameConsts::ANCHOR_MARKED_BLOCKS),
                             Id::OBJECT_BLOCK_ANCHOR_MARKED_RED);
}

void AbstractTaskItemBlockAnchorMarked::createChildren() {
    AbstractTaskItemBlockAnchor::createChildren();
    HeldCube::addJewel(*this);
}

// The base reads this through reincarnateObjectType. Colour 3 gives the red marked type plus 2.
int32_t AbstractTaskItemBlockAnchorMarked::freedType() const {
    return Id::OBJECT_BLOCK_RED_MARKED + objectColor() - 1;
}

}  // namespace dromly
