/*
 * Passes blue to the chameleon base, which holds all shared set-up.
 */
#include "single/board/objects/BlockChameleonBlue.h"

#include "single/board/types/GameConsts.h"

namespace dromly {

BlockChameleonBlue::BlockChameleonBlue() : AbstractBlockChameleon(GameConsts::OBJECT_COLOR_BLUE) {}

}  // namespace dromly
