/*
 * Passes green to the chameleon base, which holds all shared set-up.
 */
#include "single/board/objects/BlockChameleonGreen.h"

#include "single/board/types/GameConsts.h"

namespace dromly {

BlockChameleonGreen::BlockChameleonGreen() : AbstractBlockChameleon(GameConsts::OBJECT_COLOR_GREEN) {}

}  // namespace dromly
