/*
 * Draws the colour before the chameleon base is constructed with it.
 */
#include "single/board/objects/BlockChameleonRandom.h"

namespace dromly {

BlockChameleonRandom::BlockChameleonRandom() : AbstractBlockChameleon(drawColor()) {}

}  // namespace dromly
