#pragma once

#include "single/board/objects/AbstractTaskItemBlockIceMarked.h"
#include "single/board/types/GameObjectId.h"

namespace dromly {

// The ice block holding the red jewel.
class TaskItemBlockIceMarkedRed : public AbstractTaskItemBlockIceMarked {
public:
    TaskItemBlockIceMarkedRed() : AbstractTaskItemBlockIceMarked(GameObjectId::OBJECT_BLOCK_ICE_MARKED_RED) {}
};

}  // namespace dromly
