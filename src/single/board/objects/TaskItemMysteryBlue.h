/*
 * A mystery item fixed to colour 4; its base does the rest.
 */
#pragma once

#include "single/board/objects/AbstractTaskItemMystery.h"

namespace dromly {

class TaskItemMysteryBlue : public AbstractTaskItemMystery {
public:
    TaskItemMysteryBlue() : AbstractTaskItemMystery(4) {}
};

}  // namespace dromly
