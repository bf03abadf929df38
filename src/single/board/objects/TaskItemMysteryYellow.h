/*
 * A mystery item fixed to colour 2; its base does the rest.
 */
#pragma once

#include "single/board/objects/AbstractTaskItemMystery.h"

namespace dromly {

class TaskItemMysteryYellow : public AbstractTaskItemMystery {
public:
    TaskItemMysteryYellow() : AbstractTaskItemMystery(2) {}
};

}  // namespace dromly
