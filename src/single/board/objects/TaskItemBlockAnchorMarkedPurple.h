#pragma once

#include "single/board/objects/AbstractTaskItemBlockAnchorMarked.h"

namespace dromly {

// The anchored purple jewel cube.
class TaskItemBlockAnchorMarkedPurple : public AbstractTaskItemBlockAnchorMarked {
public:
    TaskItemBlockAnchorMarkedPurple() : AbstractTaskItemBlockAnchorMarked(5) {}
};

}  // namespace dromly
