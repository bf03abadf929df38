/*
 * Takes one hold away, or only logs when none is left.
 */
#include "single/board/runtime/HoldCounter.h"

#include "core/utils/LogUtil.h"

namespace dromly {

void HoldCounter::release() {
    if (_count == 0) {
        LogUtil::log(_name, "released while not held");
        return;
    }
    --_count;
}

}  // namespace dromly
