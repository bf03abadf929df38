/*
 * A mystery item fixed to colour 3; its base does the rest.
 */
#pragma once

#include "single/board/objects/AbstractTaskItemMystery.h"

namespace dromly {

class TaskItemMysteryGreen : public AbstractTaskItemMystery {
public:
    TaskItemMysteryGreen() : AbstractTaskItemMystery(3) {}
};

}  // namespace dromly
