#pragma once

#include "single/board/objects/AbstractTaskItemBlockAnchorMarked.h"

namespace dromly {

// The anchored yellow jewel cube.
class TaskItemBlockAnchorMarkedYellow : public AbstractTaskItemBlockAnchorMarked {
public:
    TaskItemBlockAnchorMarkedYellow() : AbstractTaskItemBlockAnchorMarked(2) {}
};

}  // namespace dromly
