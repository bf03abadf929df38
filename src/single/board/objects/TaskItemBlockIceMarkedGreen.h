#pragma once

#include "single/board/objects/AbstractTaskItemBlockIceMarked.h"
#include "single/board/types/GameObjectId.h"

namespace dromly {

// The ice block holding the green jewel.
class TaskItemBlockIceMarkedGreen : public AbstractTaskItemBlockIceMarked {
public:
    TaskItemBlockIceMarkedGreen()
        : AbstractTaskItemBlockIceMarked(GameObjectId::OBJECT_BLOCK_ICE_MARKED_GREEN) {}
};

}  // namespace dromly
