/*
 * Passes red to the chameleon base, which holds all shared set-up.
 */
#include "single/board/objects/BlockChameleonRed.h"

#include "single/board/types/GameConsts.h"

namespace dromly {

BlockChameleonRed::BlockChameleonRed() : AbstractBlockChameleon(GameConsts::OBJECT_COLOR_RED) {}

}  // namespace dromly
