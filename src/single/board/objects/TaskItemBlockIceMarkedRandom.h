#pragma once

#include "single/board/managers/GameObjectFactory.h"
#include "single/board/objects/AbstractTaskItemBlockIceMarked.h"
#include "single/board/types/GameConsts.h"

namespace dromly {

// An ice block holding a jewel of a colour of the level, drawn when it is made.
class TaskItemBlockIceMarkedRandom : public AbstractTaskItemBlockIceMarked {
public:
    TaskItemBlockIceMarkedRandom()
        : AbstractTaskItemBlockIceMarked(GameObjectFactory::drawFamilyMember(GameConsts::ICE_MARKED_BLOCKS)) {
    }
};

}  // namespace dromly
