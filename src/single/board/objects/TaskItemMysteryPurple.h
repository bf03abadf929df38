/*
 * A mystery item fixed to colour 5; its base does the rest.
 */
#pragma once

#include "single/board/objects/AbstractTaskItemMystery.h"

namespace dromly {

class TaskItemMysteryPurple : public AbstractTaskItemMystery {
public:
    TaskItemMysteryPurple() : AbstractTaskItemMystery(5) {}
};

}  // namespace dromly
