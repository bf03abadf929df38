/*
 * A mystery item whose colour is drawn once, while it is being constructed.
 */
#pragma once

#include "single/board/objects/AbstractTaskItemMystery.h"

namespace dromly {

class TaskItemMysteryRandom : public AbstractTaskItemMystery {
public:
    TaskItemMysteryRandom() : AbstractTaskItemMystery(drawColor()) {}
};

}  // namespace dromly
