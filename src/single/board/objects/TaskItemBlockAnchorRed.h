#pragma once

#include "single/board/objects/AbstractTaskItemBlockAnchor.h"

namespace dromly {

// The red anchored cube.
class TaskItemBlockAnchorRed : public AbstractTaskItemBlockAnchor {
public:
    TaskItemBlockAnchorRed() : AbstractTaskItemBlockAnchor(1) {}
};

}  // namespace dromly
