#pragma once

#include "single/board/objects/AbstractTaskItemBlockIce.h"
#include "single/board/types/GameObjectId.h"

namespace dromly {

// The ice block holding a blue cube.
class TaskItemBlockIceBlue : public AbstractTaskItemBlockIce {
public:
    TaskItemBlockIceBlue() : AbstractTaskItemBlockIce(GameObjectId::OBJECT_BLOCK_ICE_BLUE) {}
};

}  // namespace dromly
