#pragma once

#include "single/board/objects/AbstractTaskItemBlockIce.h"
#include "single/board/types/GameObjectId.h"

namespace dromly {

// The ice block holding a yellow cube.
class TaskItemBlockIceYellow : public AbstractTaskItemBlockIce {
public:
    TaskItemBlockIceYellow() : AbstractTaskItemBlockIce(GameObjectId::OBJECT_BLOCK_ICE_YELLOW) {}
};

}  // namespace dromly
