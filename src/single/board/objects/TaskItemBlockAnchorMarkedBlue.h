#pragma once

#include "single/board/objects/AbstractTaskItemBlockAnchorMarked.h"

namespace dromly {

// The anchored blue jewel cube.
class TaskItemBlockAnchorMarkedBlue : public AbstractTaskItemBlockAnchorMarked {
public:
    TaskItemBlockAnchorMarkedBlue() : AbstractTaskItemBlockAnchorMarked(4) {}
};

}  // namespace dromly
