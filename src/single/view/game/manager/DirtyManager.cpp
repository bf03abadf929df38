#include "single/view/game/manager/DirtyManager.h"

#include "core/utils/LogUtil.h"

namespace dromly {

void DirtyManager::setCounter(int counter) {
    _counter = counter;
    LogUtil::log("DirtyManager", "counter", counter);
}

}  // namespace dromly
