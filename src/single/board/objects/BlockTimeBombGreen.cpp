/*
 * Passes green to the time-bomb base, which holds all shared set-up.
 */
#include "single/board/objects/BlockTimeBombGreen.h"

#include "single/board/types/GameConsts.h"

namespace dromly {

BlockTimeBombGreen::BlockTimeBombGreen() : AbstractBlockTimeBomb(GameConsts::OBJECT_COLOR_GREEN) {}

}  // namespace dromly
