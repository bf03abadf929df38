/*
 * Ends the lifetime before dropping listeners, so tied calls lapse.
 */
#include "single/board/runtime/ClipPort.h"

namespace dromly {

void ClipPort::dispose() {
    _lifetime.end();
    _onComplete.removeAll();
}

}  // namespace dromly
