/*
 * Builds the baby penguin that passes number 3 to the shared base.
 */
#include "single/board/objects/ToyBabyPenguin3.h"

namespace dromly {

ToyBabyPenguin3::ToyBabyPenguin3() : AbstractToyBabyPenguin(3) {}

}  // namespace dromly
