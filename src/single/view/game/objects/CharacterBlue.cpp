/*
 * Defines the blue penguin purely through the parameter set given to AbstractCharacter; the
 * constructor body adds nothing to it.
 */
#include "single/view/game/objects/CharacterBlue.h"

#include "single/view/game/data/GameConsts.h"

namespace dromly {

CharacterBlue::CharacterBlue()
    : AbstractCharacter({GameObjectId::OBJECT_CHARACTER_BLUE,
                         GameConsts::OBJECT_COLOR_BLUE,
                         "dy_blue_penguin",
                         123,
                         164,
                         {},
                         3}) {}

}  // namespace dromly
