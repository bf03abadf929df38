/*
 * Passes yellow to the time-bomb base, which holds all shared set-up.
 */
#include "single/board/objects/BlockTimeBombYellow.h"

#include "single/board/types/GameConsts.h"

namespace dromly {

BlockTimeBombYellow::BlockTimeBombYellow() : AbstractBlockTimeBomb(GameConsts::OBJECT_COLOR_YELLOW) {}

}  // namespace dromly
