#pragma once

#include "single/board/objects/AbstractTaskItemBlockIceMarked.h"
#include "single/board/types/GameObjectId.h"

namespace dromly {

// The ice block holding the purple jewel.
class TaskItemBlockIceMarkedPurple : public AbstractTaskItemBlockIceMarked {
public:
    TaskItemBlockIceMarkedPurple()
        : AbstractTaskItemBlockIceMarked(GameObjectId::OBJECT_BLOCK_ICE_MARKED_PURPLE) {}
};

}  // namespace dromly
