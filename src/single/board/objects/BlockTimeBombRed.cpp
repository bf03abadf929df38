/*
 * Passes red to the time-bomb base, which holds all shared set-up.
 */
#include "single/board/objects/BlockTimeBombRed.h"

#include "single/board/types/GameConsts.h"

namespace dromly {

BlockTimeBombRed::BlockTimeBombRed() : AbstractBlockTimeBomb(GameConsts::OBJECT_COLOR_RED) {}

}  // namespace dromly
