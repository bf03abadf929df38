#pragma once

#include "single/board/managers/GameObjectFactory.h"
#include "single/board/objects/AbstractTaskItemBlockIce.h"
#include "single/board/types/GameConsts.h"

namespace dromly {

// An ice block holding a cube of a colour of the level, drawn when it is made.
class TaskItemBlockIceRandom : public AbstractTaskItemBlockIce {
public:
    TaskItemBlockIceRandom()
        : AbstractTaskItemBlockIce(GameObjectFactory::drawFamilyMember(GameConsts::ICE_BLOCKS)) {}
};

}  // namespace dromly
