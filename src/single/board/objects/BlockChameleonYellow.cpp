/*
 * Passes yellow to the chameleon base, which holds all shared set-up.
 */
#include "single/board/objects/BlockChameleonYellow.h"

#include "single/board/types/GameConsts.h"

namespace dromly {

BlockChameleonYellow::BlockChameleonYellow() : AbstractBlockChameleon(GameConsts::OBJECT_COLOR_YELLOW) {}

}  // namespace dromly
