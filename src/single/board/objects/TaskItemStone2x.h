/*
 * Two layers left: it starts with three hits taken.
 */
#pragma once

#include "single/board/objects/TaskItemStone5x.h"

namespace dromly {

class TaskItemStone2x : public TaskItemStone5x {
public:
    TaskItemStone2x() : TaskItemStone5x(3) {}
};

}  // namespace dromly
