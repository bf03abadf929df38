#pragma once

#include "single/board/objects/AbstractTaskItemBlockAnchor.h"

namespace dromly {

// The purple anchored cube.
class TaskItemBlockAnchorPurple : public AbstractTaskItemBlockAnchor {
public:
    TaskItemBlockAnchorPurple() : AbstractTaskItemBlockAnchor(5) {}
};

}  // namespace dromly
