#pragma once

#include "single/board/objects/AbstractTaskItemBlockIce.h"
#include "single/board/types/GameObjectId.h"

namespace dromly {

// The ice block holding a green cube.
class TaskItemBlockIceGreen : public AbstractTaskItemBlockIce {
public:
    TaskItemBlockIceGreen() : AbstractTaskItemBlockIce(GameObjectId::OBJECT_BLOCK_ICE_GREEN) {}
};

}  // namespace dromly
