/*
 * Three layers left: it starts with two hits taken.
 */
#pragma once

#include "single/board/objects/TaskItemStone5x.h"

namespace dromly {

class TaskItemStone3x : public TaskItemStone5x {
public:
    TaskItemStone3x() : TaskItemStone5x(2) {}
};

}  // namespace dromly
