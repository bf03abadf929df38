/*
 * Passes blue to the time-bomb base, which holds all shared set-up.
 */
#include "single/board/objects/BlockTimeBombBlue.h"

#include "single/board/types/GameConsts.h"

namespace dromly {

BlockTimeBombBlue::BlockTimeBombBlue() : AbstractBlockTimeBomb(GameConsts::OBJECT_COLOR_BLUE) {}

}  // namespace dromly
