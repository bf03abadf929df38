/*
 * Adds a jewel to the ice block's picture and names the marked cube of the same colour, not the
 * plain one, as what the block becomes.
 */
#include "single/board/objects/AbstractTaskItemBlockIceMarked.h"

#include "single/board/objects/HeldCube.h"
#include "single/board/types/GameObjectId.h"

namespace dromly {

namespace {

using Id = GameObjectId;

}  // namespace

void AbstractTaskItemBlockIceMarked::createChildren() {
    AbstractTaskItemBlockIce::createChildren();
    HeldCube::addJewel(*this);
}

int32_t AbstractTaskItemBlockIceMarked::reincarnateObjectType() const {
    return Id::memberOf(Id::Family::BlockMarked, objectColor());
}

}  // namespace dromly
