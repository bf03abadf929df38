/*
 * One layer left: four of five hits taken, with its score word given.
 */
#pragma once

#include "single/board/objects/TaskItemStone5x.h"
#include "single/events/ScoreEvent.h"

namespace dromly {

class TaskItemStone1x : public TaskItemStone5x {
public:
    TaskItemStone1x() : TaskItemStone5x(4, ScoreEvent::STONE) {}
};

}  // namespace dromly
