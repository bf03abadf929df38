/*
 * Answers difficulty questions from class-wide switches and values; the master switch must be on
 * for either activity test.
 */
#include "single/view/game/manager/RigSystemManager.h"

#include <cmath>

namespace dromly {

bool RigSystemManager::isRigActive() {
    return RIG_SYSTEM_ENABLED && DEBUG_RIG_SYSTEM;
}

bool RigSystemManager::isRigAnimalChargesActive() {
    // The starting charge of 1 fails here; 2 passes.
    return RIG_SYSTEM_ENABLED && RIG_ANIMAL_CHARGES_ENABLED && _rigAnimalChargeValue > 1;
}

double RigSystemManager::getValueForObjectType(int32_t type) {
    auto found = _requiredMoves.find(type);
    if (found == _requiredMoves.end() || std::isnan(found->second))
        return 0;
    return found->second;
}

}  // namespace dromly
