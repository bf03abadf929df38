#pragma once

#include "single/board/objects/AbstractTaskItemBlockIce.h"
#include "single/board/types/GameObjectId.h"

namespace dromly {

// The ice block holding a red cube.
class TaskItemBlockIceRed : public AbstractTaskItemBlockIce {
public:
    TaskItemBlockIceRed() : AbstractTaskItemBlockIce(GameObjectId::OBJECT_BLOCK_ICE_RED) {}
};

}  // namespace dromly
