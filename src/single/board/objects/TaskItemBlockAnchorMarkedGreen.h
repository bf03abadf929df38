#pragma once

#include "single/board/objects/AbstractTaskItemBlockAnchorMarked.h"

namespace dromly {

// The anchored green jewel cube.
class TaskItemBlockAnchorMarkedGreen : public AbstractTaskItemBlockAnchorMarked {
public:
    TaskItemBlockAnchorMarkedGreen() : AbstractTaskItemBlockAnchorMarked(3) {}
};

}  // namespace dromly
