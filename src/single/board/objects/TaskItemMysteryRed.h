/*
 * A mystery item fixed to colour 1; its base does the rest.
 */
#pragma once

#include "single/board/objects/AbstractTaskItemMystery.h"

namespace dromly {

class TaskItemMysteryRed : public AbstractTaskItemMystery {
public:
    TaskItemMysteryRed() : AbstractTaskItemMystery(1) {}
};

}  // namespace dromly
