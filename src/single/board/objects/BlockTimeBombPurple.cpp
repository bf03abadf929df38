/*
 * Passes purple to the time-bomb base, which holds all shared set-up.
 */
#include "single/board/objects/BlockTimeBombPurple.h"

#include "single/board/types/GameConsts.h"

namespace dromly {

BlockTimeBombPurple::BlockTimeBombPurple() : AbstractBlockTimeBomb(GameConsts::OBJECT_COLOR_PURPLE) {}

}  // namespace dromly
