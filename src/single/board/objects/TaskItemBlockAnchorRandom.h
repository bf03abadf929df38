#pragma once

#include "single/board/objects/AbstractTaskItemBlockAnchor.h"

namespace dromly {

// An anchored cube of a colour of the level, drawn when it is made.
class TaskItemBlockAnchorRandom : public AbstractTaskItemBlockAnchor {
public:
    TaskItemBlockAnchorRandom() : AbstractTaskItemBlockAnchor(drawColor()) {}
};

}  // namespace dromly
