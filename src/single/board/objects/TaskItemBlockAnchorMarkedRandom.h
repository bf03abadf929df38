#pragma once

#include "single/board/objects/AbstractTaskItemBlockAnchorMarked.h"

namespace dromly {

// An anchored jewel cube of a colour of the level, drawn when it is made.
class TaskItemBlockAnchorMarkedRandom : public AbstractTaskItemBlockAnchorMarked {
public:
    TaskItemBlockAnchorMarkedRandom() : AbstractTaskItemBlockAnchorMarked(drawColor()) {}
};

}  // namespace dromly
