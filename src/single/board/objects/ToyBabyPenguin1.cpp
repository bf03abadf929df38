/*
 * A baby penguin that passes number 1 to its base.
 */
#include "single/board/objects/ToyBabyPenguin1.h"

namespace dromly {

ToyBabyPenguin1::ToyBabyPenguin1() : AbstractToyBabyPenguin(1) {}

}  // namespace dromly
