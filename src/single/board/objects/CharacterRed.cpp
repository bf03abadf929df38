/*
 * Supplies the red penguin's fixed settings to AbstractCharacter, with the point entry left empty
 * and no behaviour added here.
 */
#include "single/board/objects/CharacterRed.h"

#include "single/board/types/GameConsts.h"

namespace dromly {

CharacterRed::CharacterRed()
    : AbstractCharacter({GameObjectId::OBJECT_CHARACTER_RED,
                         GameConsts::OBJECT_COLOR_RED,
                         "dy_red_penguin",
                         125,
                         150,
                         {},
                         2}) {}

}  // namespace dromly
