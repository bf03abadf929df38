#pragma once

#include "single/board/objects/AbstractTaskItemBlockAnchor.h"

namespace dromly {

// The yellow anchored cube.
class TaskItemBlockAnchorYellow : public AbstractTaskItemBlockAnchor {
public:
    TaskItemBlockAnchorYellow() : AbstractTaskItemBlockAnchor(2) {}
};

}  // namespace dromly
