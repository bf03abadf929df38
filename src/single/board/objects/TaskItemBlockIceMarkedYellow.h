#pragma once

#include "single/board/objects/AbstractTaskItemBlockIceMarked.h"
#include "single/board/types/GameObjectId.h"

namespace dromly {

// The ice block holding the yellow jewel.
class TaskItemBlockIceMarkedYellow : public AbstractTaskItemBlockIceMarked {
public:
    TaskItemBlockIceMarkedYellow()
        : AbstractTaskItemBlockIceMarked(GameObjectId::OBJECT_BLOCK_ICE_MARKED_YELLOW) {}
};

}  // namespace dromly
