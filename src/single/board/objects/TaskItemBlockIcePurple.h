#pragma once

#include "single/board/objects/AbstractTaskItemBlockIce.h"
#include "single/board/types/GameObjectId.h"

namespace dromly {

// The ice block holding a purple cube.
class TaskItemBlockIcePurple : public AbstractTaskItemBlockIce {
public:
    TaskItemBlockIcePurple() : AbstractTaskItemBlockIce(GameObjectId::OBJECT_BLOCK_ICE_PURPLE) {}
};

}  // namespace dromly
