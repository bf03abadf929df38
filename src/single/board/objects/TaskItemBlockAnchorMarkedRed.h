#pragma once

#include "single/board/objects/AbstractTaskItemBlockAnchorMarked.h"

namespace dromly {

// The anchored red jewel cube.
class TaskItemBlockAnchorMarkedRed : public AbstractTaskItemBlockAnchorMarked {
public:
    TaskItemBlockAnchorMarkedRed() : AbstractTaskItemBlockAnchorMarked(1) {}
};

}  // namespace dromly
