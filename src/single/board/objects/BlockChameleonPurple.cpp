/*
 * Passes purple to the chameleon base, which holds all shared set-up.
 */
#include "single/board/objects/BlockChameleonPurple.h"

#include "single/board/types/GameConsts.h"

namespace dromly {

BlockChameleonPurple::BlockChameleonPurple() : AbstractBlockChameleon(GameConsts::OBJECT_COLOR_PURPLE) {}

}  // namespace dromly
