/*
 * Builds the baby penguin that passes number 2 to the shared base.
 */
#include "single/board/objects/ToyBabyPenguin2.h"

namespace dromly {

ToyBabyPenguin2::ToyBabyPenguin2() : AbstractToyBabyPenguin(2) {}

}  // namespace dromly
