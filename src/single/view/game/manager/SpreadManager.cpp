/*
 * Clears the class-wide spread flags, whichever instance is asked.
 */
#include "single/view/game/manager/SpreadManager.h"

namespace dromly {

void SpreadManager::reset() {
    wasSnowblowerAlreadySpread = false;
    wasOilAlreadySpread = false;
    wasOilDisposed = false;
}

}  // namespace dromly
