/*
 * Builds the baby penguin that passes number 4 to the shared base.
 */
#include "single/board/objects/ToyBabyPenguin4.h"

namespace dromly {

ToyBabyPenguin4::ToyBabyPenguin4() : AbstractToyBabyPenguin(4) {}

}  // namespace dromly
