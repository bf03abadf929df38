#include "single/model/RigSystemManager.h"

#include <cmath>

#include "core/utils/LogUtil.h"

namespace dromly {

bool RigSystemManager::isRigActive() {
    return RIG_SYSTEM_ENABLED && DEBUG_RIG_SYSTEM;
}

bool RigSystemManager::isRigAnimalChargesActive() {
    return RIG_SYSTEM_ENABLED && RIG_ANIMAL_CHARGES_ENABLED && _rigAnimalChargeValue > 1;
}

void RigSystemManager::selectRigMode() {
    _rigMode = MODE_DISABLED;
    if (RIG_SYSTEM_ENABLED)
        LogUtil::log("RigSystemManager", "selectRigMode", "rigged attempts are not available; the mode stays",
                     MODE_DISABLED);
    _rigModeStats = "6.Rig mode: " + MODE_DISABLED;
}

double RigSystemManager::getValueForObjectType(int32_t type) {
    auto found = _requiredMoves.find(type);
    if (found == _requiredMoves.end() || std::isnan(found->second))
        return 0;
    return found->second;
}

}  // namespace dromly
