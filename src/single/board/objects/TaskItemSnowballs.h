#pragma once

#include "single/board/objects/TaskItemSnowball.h"

namespace dromly {

// A half snowman: touching half snowmen make a snowman, and so does a blast,
// which sends it off to the snowman goal at once.
class TaskItemSnowballs : public TaskItemSnowball {
public:
    TaskItemSnowballs();
};

}  // namespace dromly
