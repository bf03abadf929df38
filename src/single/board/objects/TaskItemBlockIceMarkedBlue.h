#pragma once

#include "single/board/objects/AbstractTaskItemBlockIceMarked.h"
#include "single/board/types/GameObjectId.h"

namespace dromly {

// The ice block holding the blue jewel.
class TaskItemBlockIceMarkedBlue : public AbstractTaskItemBlockIceMarked {
public:
    TaskItemBlockIceMarkedBlue()
        : AbstractTaskItemBlockIceMarked(GameObjectId::OBJECT_BLOCK_ICE_MARKED_BLUE) {}
};

}  // namespace dromly
