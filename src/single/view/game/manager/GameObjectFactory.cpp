/*
 * Builds icon asset names by padding the type id with zeros, so 7 gives "icons/icon007" at three
 * digits.
 */
#include "single/view/game/manager/GameObjectFactory.h"

#include "core/utils/StringUtil.h"
#include "single/view/game/data/GameConsts.h"

namespace dromly {

std::string GameObjectFactory::getIconAssetNameById(int32_t type) {
    return "icons/icon" + StringUtil::addLeadingZeros(static_cast<uint32_t>(type), GameConsts::ID_DIGITS);
}

}  // namespace dromly
