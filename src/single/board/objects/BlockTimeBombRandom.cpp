/*
 * Draws the colour before the time-bomb base is constructed with it.
 */
#include "single/board/objects/BlockTimeBombRandom.h"

namespace dromly {

BlockTimeBombRandom::BlockTimeBombRandom() : AbstractBlockTimeBomb(drawColor()) {}

}  // namespace dromly
