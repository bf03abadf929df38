#pragma once

#include "single/board/objects/AbstractTaskItemBlockAnchor.h"

namespace dromly {

// The green anchored cube.
class TaskItemBlockAnchorGreen : public AbstractTaskItemBlockAnchor {
public:
    TaskItemBlockAnchorGreen() : AbstractTaskItemBlockAnchor(3) {}
};

}  // namespace dromly
