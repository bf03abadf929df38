#pragma once

#include "single/board/objects/AbstractTaskItemBlockAnchor.h"

namespace dromly {

// The blue anchored cube.
class TaskItemBlockAnchorBlue : public AbstractTaskItemBlockAnchor {
public:
    TaskItemBlockAnchorBlue() : AbstractTaskItemBlockAnchor(4) {}
};

}  // namespace dromly
