/*
 * Four layers left: it starts with one hit taken.
 */
#pragma once

#include "single/board/objects/TaskItemStone5x.h"

namespace dromly {

class TaskItemStone4x : public TaskItemStone5x {
public:
    TaskItemStone4x() : TaskItemStone5x(1) {}
};

}  // namespace dromly
