/*
 * Refreshes the picture after building it, so earlier hits show.
 */
#include "single/board/objects/AbstractTaskItemLayeringObject.h"

namespace dromly {

void AbstractTaskItemLayeringObject::createChildren() {
    AbstractTaskItem::createChildren();
    update();
}

}  // namespace dromly
