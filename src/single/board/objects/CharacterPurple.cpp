/*
 * Supplies the purple penguin's fixed settings to AbstractCharacter; its picture name says violet,
 * not purple.
 */
#include "single/board/objects/CharacterPurple.h"

#include "single/board/types/GameConsts.h"

namespace dromly {

CharacterPurple::CharacterPurple()
    : AbstractCharacter({GameObjectId::OBJECT_CHARACTER_PURPLE, GameConsts::OBJECT_COLOR_PURPLE,
                         "dy_violet_penguin", 112, 137, platform::Point(1, -3), 2}) {}

}  // namespace dromly
